#include "util/gbk_text.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

// 乗 is 81 5C: its trail byte is a backslash. 乚 is 81 5D: its trail byte is ']'.
constexpr std::string_view kBackslashTrail = "乗";

TEST(GbkText, CharacterLengthFollowsLeadAndTrailBytes) {
  EXPECT_EQ(kBackslashTrail.size(), 2u);
  EXPECT_EQ(GbkCharLength(kBackslashTrail, 0), 2u);
  EXPECT_EQ(GbkCharLength("a", 0), 1u);
  EXPECT_EQ(GbkCharLength("\x81", 0), 1u) << "a lead byte at the end stands alone";
  EXPECT_EQ(GbkCharLength("\x81\x7F", 0), 1u) << "0x7F is never a trail byte";
}

TEST(GbkText, CaseFoldingTouchesAsciiLettersOnly) {
  // A3 C1 is the full-width letter A; its trail byte C1 must not change, and a trail byte
  // in the ASCII letter range (81 5A) must not fold either.
  EXPECT_EQ(FoldAsciiCase("AbC\xA3\xC1\x81Z"), "abc\xA3\xC1\x81Z");
  EXPECT_TRUE(EqualsIgnoringAsciiCase("Q_IP", "q_ip"));
  EXPECT_TRUE(EqualsIgnoringAsciiCase("外网", "外网"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("\x81Z", "\x81z"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("ab", "abc"));
}

TEST(GbkText, SearchesMatchOnlyAtCharacterBoundaries) {
  const std::string text = std::string("x") + std::string(kBackslashTrail) + "\\y";
  EXPECT_EQ(FindGbk(text, "\\", 0, false), 3u) << "the trail byte of 乗 is skipped";
  EXPECT_EQ(FindLastAsciiChar(std::string(kBackslashTrail), '\\'), std::string_view::npos);
  EXPECT_EQ(FindGbk("ABCabc", "abc", 0, true), 0u);
  EXPECT_EQ(FindGbk("ABCabc", "abc", 0, false), 3u);
  EXPECT_EQ(FindGbk("abc", "", 2, false), 2u);
  EXPECT_EQ(FindGbk("abc", "d", 0, false), std::string_view::npos);
}

TEST(GbkText, TrimBlanksRemovesAsciiAndFullWidthSpacesAtBothEnds) {
  struct Case {
    std::string_view input, expected;
  } cases[] = {
      {"  abc ", "abc"},
      {"\xA1\xA1魔域\xA1\xA1 ", "魔域"},
      {" a b ", "a b"},
      {"\xA1\xA1", ""},
      {"", ""},
      // B0 A1 A1 A1: the first A1 is a trail byte, so only one full-width space follows.
      {"\xB0\xA1\xA1\xA1", "\xB0\xA1"},
      {"\ta\t", "\ta\t"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    EXPECT_EQ(TrimBlanks(c.input), c.expected);
  }
}

}  // namespace
}  // namespace velkarn
