/*
 * Checks three text helpers. TextBetween cuts the text between a start and an end marker,
 * TextToNumber reads a leading integer, and JoinTexts joins pieces with a separator. In the
 * markers #引号 matches a double quote, and the GBK case shows that a trail byte never matches a
 * marker.
 */
#include "util/text_rules.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

// position is 1-based and sets where the search for the start marker begins, with 0 read as 1. In
// [1] [2], position 2 starts at the second byte, past the first [, so the result is 2. The end
// marker is looked for only after the start marker.
TEST(TextBetween, CasesTable) {
  struct Case {
    const char* what;
    std::string_view text, start, end;
    int position;
    bool ignoreCase;
    std::string_view expected;
  } cases[] = {
      {"plain", "a<b>c", "<", ">", 1, false, "b"},
      {"first start marker wins", "[1] [2]", "[", "]", 1, false, "1"},
      {"start position skips the first", "[1] [2]", "[", "]", 2, false, "2"},
      {"position 0 counts as 1", "[1]", "[", "]", 0, false, "1"},
      {"position past the end", "[1]", "[", "]", 9, false, ""},
      {"start marker missing", "abc", "<", ">", 1, false, ""},
      {"end marker only before the start", "x>y<z", "<", ">", 1, false, ""},
      {"exact case does not match", "<A>v</A>", "<a>", "</a>", 1, false, ""},
      {"ignoring case matches", "<A>v</A>", "<a>", "</a>", 1, true, "v"},
      {"quote markers", "url=\"http://x\";", "#引号", "#引号", 1, false, "http://x"},
      {"quote marker inside a longer marker", "<a href=\"p\">", "href=#引号", "#引号>", 1, false, "p"},
      {"bytes kept unchanged", "【 魔域 】", "【", "】", 1, false, " 魔域 "},
      {"empty between adjacent markers", "<>", "<", ">", 1, false, ""},
      {"line breaks kept", "<\r\nv\r\n>", "<", ">", 1, false, "\r\nv\r\n"},
      // 乗 ends in byte 5C, which must not be taken for the marker "\".
      {"no match inside a double-byte character", "乗\\v\\", "\\", "\\", 1, false, "v"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TextBetween(c.text, c.start, c.end, c.position, c.ignoreCase), c.expected);
  }
}

// Leading ASCII or full-width blanks are skipped, but a tab is also skipped here. One sign may
// follow, then ASCII or full-width digits are read until any other byte. Results past the int
// range stop at its limits.
TEST(TextToNumber, CasesTable) {
  struct Case {
    std::string_view text;
    int expected;
  } cases[] = {
      {"7000", 7000},
      {"  42abc", 42},
      {"\t-17", -17},
      {"+5", 5},
      {"\xA1\xA1" "12", 12},  // full-width space before the digits
      {"１２３", 123},        // full-width digits
      {"1２3", 123},
      {"3.9", 3},
      {"-3.9", -3},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"- 5", 0},
      {".5", 0},
      {"x12", 0},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(TextToNumber(c.text), c.expected);
  }
}

// An empty piece adds no separator, so "", a and b join to a,b, and no pieces give "".
TEST(JoinTexts, SeparatorsOnlyAfterText) {
  EXPECT_EQ(JoinTexts({"a", "b", "c"}, "; "), "a; b; c");
  EXPECT_EQ(JoinTexts({"MsgServer.exe"}, "、"), "MsgServer.exe");
  EXPECT_EQ(JoinTexts({}, ","), "");
  EXPECT_EQ(JoinTexts({"", "a", "b"}, ","), "a,b");
}

}  // namespace
}  // namespace velkarn
