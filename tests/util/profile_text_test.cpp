/*
 * Checks the INI functions that work on a file's whole text. They read values, section names and
 * section entries, and they plan edits as a ProfileEdit of offset, removed length and inserted
 * text, which ApplyProfileEdit splices into the text. WriteProfileValue keeps every byte outside
 * the lines it changes, and PlanProfileWrites for several keys must give the same bytes as chained
 * single writes. ProfileSnapshot reads the text once and must answer like ReadProfileValue and
 * ReadProfileSectionNames.
 */
#include "util/profile_text.h"

#include "util/profile_snapshot.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace velkarn {
namespace {

using namespace std::string_view_literals;

// The text covers a comment, a key before any header, blanks around keys and values, paired and
// lone quotes, a key without '=', an LF-only line, a repeated section in another case, GBK section
// names with trail bytes 5C and 5D, and a last line with no line end.
TEST(ProfileText, ReadsLikeTheWindowsProfileFunctions) {
  const std::string text =
      "; comment\r\n"
      "top=before any section\r\n"
      "[Time]\r\n"
      "Q_IP=1.2.3.4\r\n"
      "  Padded  =   spaced value  \r\n"
      "Quoted=\"in quotes\"\r\n"
      "Half=\"open\r\n"
      "NoValue\r\n"
      "外网=真\n"
      "[ Spaced ]\r\n"
      "k=v\r\n"
      "[time]\r\n"
      "Q_IP=second section of the same name\r\n"
      "Only=in second\r\n"
      "[乗]\r\n"
      "k=trail byte 5C in the name\r\n"
      "[乚]\r\n"
      "k=trail byte 5D in the name\r\n"
      "[Last]\r\n"
      "end=no line end";
  struct Case {
    std::string_view section, key, expected;
  } cases[] = {
      {"Time", "Q_IP", "1.2.3.4"},
      {"TIME", "q_ip", "1.2.3.4"},
      {"Time", "Padded", "spaced value"},
      {"Time", "Quoted", "in quotes"},
      {"Time", "Half", "\"open"},
      {"Time", "NoValue", ""},
      {"Time", "外网", "真"},
      {"Time", "Only", ""},  // only the first section of a name counts
      {"Spaced", "k", "v"},
      {"乗", "k", "trail byte 5C in the name"},
      {"乚", "k", "trail byte 5D in the name"},
      {"Last", "end", "no line end"},
      {"Missing", "k", ""},
      {"Time", "Missing", ""},
      {"", "top", ""},
  };
  // Built from the same text so that each case can compare both readers.
  const ProfileSnapshot snapshot(text);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + std::string(c.key));
    EXPECT_EQ(ReadProfileValue(text, c.section, c.key), c.expected);
    EXPECT_EQ(snapshot.Value(c.section, c.key), c.expected) << "read once, asked many times";
  }
  // Names are trimmed of blanks, and the repeated time is listed again in its own spelling. The
  // key above the first header adds no empty name.
  const std::vector<std::string> sections{"Time", "Spaced", "time", "乗", "乚", "Last"};
  EXPECT_EQ(ReadProfileSectionNames(text), sections);
  EXPECT_EQ(snapshot.SectionNames(), sections);
}

// Each case gives the text before a write, the section, key and value written, and the exact text
// after it. Reading the cases: a value is replaced after '=', with the blanks around the old value
// dropped. A new key goes after the section's last non-blank line. A missing line end is added
// before any appended line. A lone CR stays and gets a CRLF after it.
TEST(ProfileText, WritesChangeOnlyWhatTheyMust) {
  struct Case {
    const char* what;
    std::string_view before, section, key, value, after;
  } cases[] = {
      {"creates the content of a missing file", "", "Time", "Q_IP", "1.2.3.4",
       "[Time]\r\nQ_IP=1.2.3.4\r\n"},
      {"replaces a value in place, keeping the key's spelling and line end",
       "[time]\nq_ip = old  \nnext=x\n", "TIME", "Q_IP", "new",
       "[time]\nq_ip =new\nnext=x\n"},
      {"writes the value untrimmed", "[s]\r\nk=v\r\n", "s", "k", "  padded  ",
       "[s]\r\nk=  padded  \r\n"},
      {"adds a key after the section's last line, before blank lines",
       "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "A", "z", "3",
       "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"},
      {"adds a key to the last section without a line end", "[a]\r\nx=1", "a", "y", "2",
       "[a]\r\nx=1\r\ny=2\r\n"},
      {"adds a key after a last line that ends in a lone CR", "[a]\r\nx=1\r", "a", "y", "2",
       "[a]\r\nx=1\r\r\ny=2\r\n"},
      {"adds a key under a bare header", "[a]\r\n[b]\r\n", "a", "k", "v",
       "[a]\r\nk=v\r\n[b]\r\n"},
      {"appends a missing section directly after the last line", "[a]\r\nx=1\r\n", "b", "y",
       "2", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n"},
      {"appends after a last line without a line end", "[a]\r\nx=1", "b", "y", "2",
       "[a]\r\nx=1\r\n[b]\r\ny=2\r\n"},
      {"gives a key without '=' its value", "[a]\r\nflag\r\n", "a", "flag", "1",
       "[a]\r\nflag=1\r\n"},
      {"writes into the first of two sections of one name", "[a]\r\nk=1\r\n[A]\r\nk=2\r\n", "a",
       "k", "9", "[a]\r\nk=9\r\n[A]\r\nk=2\r\n"},
      {"compares Chinese key names exactly", "[Time]\r\n外网=假\r\n", "Time", "外网", "真",
       "[Time]\r\n外网=真\r\n"},
      {"empties a value", "[a]\r\nk=v\r\n", "a", "k", "", "[a]\r\nk=\r\n"},
      {"keeps garbage and NUL bytes of other lines",
       "\x00\xFF\xFE junk\r\n[a]\r\nk=v\r\n\x01\x02"sv, "a", "k", "w",
       "\x00\xFF\xFE junk\r\n[a]\r\nk=w\r\n\x01\x02"sv},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // For the blank-line case, [a] ends with x=1 before the empty line, so z=3 goes in right after
    // x=1 and the blank line stays ahead of [b].
    EXPECT_EQ(WriteProfileValue(c.before, c.section, c.key, c.value), c.after);
  }
}

// Each case compares one planned edit against chaining WriteProfileValue over the same keys. The
// cases cover keys listed twice, keys present twice, values holding CRLF and a new header, and
// section or key names with blanks that do not read back as written.
TEST(ProfileText, SeveralKeysGiveTheBytesOfKeyByKeyWrites) {
  using KeyValues = std::vector<std::pair<std::string_view, std::string_view>>;
  const KeyValues zoneKeys = {{"ServerName", "魔域"}, {"Dir", "7区"}, {"AccPort", "7001"}};
  struct Case {
    const char* what;
    std::string_view before, section;
    KeyValues keys;
  } cases[] = {
      {"a missing or empty file", "", "7", zoneKeys},
      {"a file of blank lines", "\r\n  \r\n", "7", zoneKeys},
      {"a new section appended", "[1]\r\nDir=1区\r\n\r\n", "7", zoneKeys},
      {"a new section after a last line without a line end", "[1]\r\nDir=1区", "7", zoneKeys},
      {"a new section after a last line that ends in a lone CR", "[1]\r\nDir=1区\r", "7", zoneKeys},
      {"keys present in another case and spelling",
       "[zone]\r\n  DIR = old \r\nserverNAME\r\n\r\n[next]\r\nAccPort=1\r\n", "Zone",
       {{"ServerName", "魔域"}, {"Dir", "新区"}, {"AccPort", "7001"}, {"MsgPort", "9529"}}},
      {"the first of duplicate sections", "[a]\r\nk=1\r\n[b]\r\nk=0\r\n[A]\r\nk=2\r\nj=3\r\n",
       "a", {{"k", "9"}, {"j", "8"}}},
      {"a key present twice in the file", "[a]\r\nk=1\r\nk=2\r\n", "a", {{"K", "9"}, {"new", "n"}}},
      {"a key listed twice", "[a]\r\nk=1\r\n", "a",
       {{"k", "2"}, {"j", "x"}, {"k", "3"}, {"new", "y"}, {"NEW", "z"}}},
      {"values with blanks, '=' and nothing", "[a]\r\nk=1\r\n", "a",
       {{"k", "  padded  "}, {"j", "a b"}, {"e", ""}, {"eq", "x=y"}}},
      {"an LF-only file", "[a]\nx=1\n\n[b]\ny=2\n", "a", {{"y", "2"}, {"x", "0"}, {"z", "3"}}},
      {"the last section of an LF-only file", "[a]\nx=1\n[b]\ny=2", "b", {{"y", "3"}, {"z", "4"}}},
      {"a file without a final line end", "[a]\r\nx=1", "a", {{"y", "2"}, {"z", "3"}}},
      {"a bare header at the end", "[x]\r\nk=v\r\n[a]", "a", {{"y", "2"}, {"z", "3"}}},
      {"GBK names with trail bytes 5C and 5D", "[乗]\r\n外网=假\r\n[乚]\r\nk=v\r\n", "乗",
       {{"外网", "真"}, {"单机", "假"}, {"乚", "乗"}}},
      {"a new GBK section", "[乗]\r\n外网=假\r\n", "魔域", {{"外网", "真"}, {"单机", "假"}}},
      {"a line that opens a bracket inside the section", "[a]\r\n[broken\r\nk=1\r\n[b]\r\n", "a",
       {{"k", "2"}, {"j", "3"}}},
      {"an indented header ends the section", "[a]\r\nk=1\r\n  [b]\r\nj=0\r\n", "a", {{"j", "3"}}},
      {"a value that starts a new section", "[a]\r\nk=1\r\n[b]\r\n", "a",
       {{"k", "x\r\n[c]\r\nj=0"}, {"j", "2"}, {"i", "3"}}},
      {"a section name that does not read back", "[a]\r\n", " a ", {{"k", "1"}, {"j", "2"}}},
      {"a key name that does not read back", "[a]\r\nk=0\r\n", "a", {{" k ", "1"}, {" k ", "2"}}},
      {"no keys", "[a]\r\nk=v", "a", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string oneAtATime(c.before);
    for (const auto& [key, value] : c.keys) {
      oneAtATime = WriteProfileValue(oneAtATime, c.section, key, value);
    }
    // The plan is made from the original text alone, so every key must be placed as if the earlier
    // keys had already been written.
    const ProfileEdit edit = PlanProfileWrites(c.before, c.section, c.keys);
    EXPECT_EQ(ApplyProfileEdit(c.before, edit), oneAtATime);
  }
}

TEST(ProfileText, SeveralKeysChangeOnlyTheirSection) {
  const std::string before = "[1]\r\nDir=1区\r\n[7]\r\nDir=old\r\n\r\n[9]\r\nDir=9区\r\n";
  const std::vector<std::pair<std::string_view, std::string_view>> keys = {{"ServerName", "魔域"},
                                                                           {"Dir", "7区"}};
  // The edit spans only [7] and its blank line. Dir is rewritten in place, and ServerName goes
  // after the last key but before the blank line.
  const ProfileEdit edit = PlanProfileWrites(before, "7", keys);
  EXPECT_EQ(before.substr(0, edit.offset), "[1]\r\nDir=1区\r\n");
  EXPECT_EQ(before.substr(edit.offset + edit.removed), "[9]\r\nDir=9区\r\n");
  EXPECT_EQ(edit.inserted, "[7]\r\nDir=7区\r\nServerName=魔域\r\n\r\n");
}

// The second round finds each key and replaces its value, so the text still holds one [Time]
// section with four keys.
TEST(ProfileText, RepeatedSavesKeepOneSection) {
  std::string text;
  for (int save = 0; save < 2; ++save) {
    text = WriteProfileValue(text, "Time", "Q_IP", "1.1.1.1");
    text = WriteProfileValue(text, "Time", "Q_IP1", "0.0.0.0");
    text = WriteProfileValue(text, "Time", "外网", "真");
    text = WriteProfileValue(text, "Time", "单机", "假");
  }
  EXPECT_EQ(text, "[Time]\r\nQ_IP=1.1.1.1\r\nQ_IP1=0.0.0.0\r\n外网=真\r\n单机=假\r\n");
}

TEST(ProfileText, DamagedTextNeverLosesOtherBytes) {
  // A UTF-16 file and a long line without a line end: a write only appends.
  const std::string utf16("\xFF\xFE[\0a\0]\0\r\0\n\0k\0=\0v\0"sv);
  const std::string written = WriteProfileValue(utf16, "a", "k", "w");
  // The UTF-16 bytes do not read as section [a], so the write adds CRLF and then a new section,
  // keeping the original bytes first; the value then reads back.
  EXPECT_EQ(written.substr(0, utf16.size() + 2), utf16 + "\r\n");
  EXPECT_EQ(ReadProfileValue(written, "a", "k"), "w");

  // A 10 MiB line without '=' sits between the header and the key, yet the key is still found and
  // replaced with the long line left intact.
  const std::string longLine(10 * 1024 * 1024, 'x');
  const std::string withLong = "[a]\r\n" + longLine + "\r\nk=v\r\n";
  EXPECT_EQ(ReadProfileValue(withLong, "a", "k"), "v");
  EXPECT_EQ(WriteProfileValue(withLong, "a", "k", "w"), "[a]\r\n" + longLine + "\r\nk=w\r\n");
}

// Entries are matched by section name in any case, skip comments and blank lines, come back
// trimmed and unquoted, and keep only the first value of a repeated key.
TEST(ProfileText, ASectionsEntriesAndRemovingAKey) {
  const std::string text =
      "[Settings]\r\nA=1\r\n[Schedules]\r\n; kept\r\n1 = restart daily 04:00\r\n2=\"maintenance\"\r\n"
      "1=second\r\n\r\n[Other]\r\n2=x\r\n";
  using Entries = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(ReadProfileSectionEntries(text, "schedules"),
            (Entries{{"1", "restart daily 04:00"}, {"2", "maintenance"}}));
  EXPECT_TRUE(ReadProfileSectionEntries(text, "Missing").empty());

  // Both lines of "1" go; the comment, the blank line and the other sections stay as they were.
  EXPECT_EQ(ApplyProfileEdit(text, PlanProfileKeyRemoval(text, "Schedules", "1")),
            "[Settings]\r\nA=1\r\n[Schedules]\r\n; kept\r\n2=\"maintenance\"\r\n\r\n[Other]\r\n2=x\r\n");
  // Removing a missing key or a key from a missing section plans an edit that leaves the text as
  // it was.
  EXPECT_EQ(ApplyProfileEdit(text, PlanProfileKeyRemoval(text, "Schedules", "3")), text);
  EXPECT_EQ(ApplyProfileEdit(text, PlanProfileKeyRemoval(text, "Nowhere", "1")), text);
}

}  // namespace
}  // namespace velkarn
