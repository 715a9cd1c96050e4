#include "util/profile_text.h"

#include "util/profile_snapshot.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

using namespace std::string_view_literals;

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
  const ProfileSnapshot snapshot(text);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + std::string(c.key));
    EXPECT_EQ(ReadProfileValue(text, c.section, c.key), c.expected);
    EXPECT_EQ(snapshot.Value(c.section, c.key), c.expected) << "read once, asked many times";
  }
  const std::vector<std::string> sections{"Time", "Spaced", "time", "乗", "乚", "Last"};
  EXPECT_EQ(ReadProfileSectionNames(text), sections);
  EXPECT_EQ(snapshot.SectionNames(), sections);
}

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
    EXPECT_EQ(WriteProfileValue(c.before, c.section, c.key, c.value), c.after);
  }
}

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
  EXPECT_EQ(written.substr(0, utf16.size() + 2), utf16 + "\r\n");
  EXPECT_EQ(ReadProfileValue(written, "a", "k"), "w");

  const std::string longLine(10 * 1024 * 1024, 'x');
  const std::string withLong = "[a]\r\n" + longLine + "\r\nk=v\r\n";
  EXPECT_EQ(ReadProfileValue(withLong, "a", "k"), "v");
  EXPECT_EQ(WriteProfileValue(withLong, "a", "k", "w"), "[a]\r\n" + longLine + "\r\nk=w\r\n");
}

}  // namespace
}  // namespace velkarn
