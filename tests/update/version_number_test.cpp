/*
 * Checks that ParseVersionNumber accepts only dot-separated runs of ASCII digits, and that
 * IsNewerVersion compares the parsed numbers component by component. Missing trailing components
 * count as zero, so 2.0 equals 2.0.0, and a text that does not parse on either side is never
 * newer.
 */
#include "update/version_number.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

// Every case that fails holds something other than one to eight ASCII digit runs joined by single
// dots, or a run above 999999999, as 1.1000000000 shows.
TEST(VersionNumberTest, ReadsDigitsAndDotsOnly) {
  const struct {
    const char* text;
    std::optional<VersionNumber> number;
  } cases[] = {
      {"2.0.2", VersionNumber{2, 0, 2}},
      {"2.10.0", VersionNumber{2, 10, 0}},
      {"7", VersionNumber{7}},
      {"1.2.3.4.5.6.7.8", VersionNumber{1, 2, 3, 4, 5, 6, 7, 8}},
      {"0.999999999", VersionNumber{0, 999999999}},
      {"", std::nullopt},
      {"2..1", std::nullopt},
      {".2", std::nullopt},
      {"2.", std::nullopt},
      {" 2.0", std::nullopt},
      {"2.0 ", std::nullopt},
      {"+2.0", std::nullopt},
      {"2.0a", std::nullopt},
      {"v2.0", std::nullopt},
      {"2.1\\..\\x", std::nullopt},
      {"1.2.3.4.5.6.7.8.9", std::nullopt},
      {"1.1000000000", std::nullopt},
      {"\xA3\xB2.0", std::nullopt},  // a full-width digit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // EXPECT_EQ compares optionals, so a nullopt expectation also fails when parsing yields any
    // value.
    EXPECT_EQ(ParseVersionNumber(c.text), c.number);
  }
}

// 2.10.0 over 2.9.9 is newer because 10 > 9 as numbers, where a text comparison would put "1"
// before "9".
TEST(VersionNumberTest, NewerComparesNumbersComponentByComponent) {
  const struct {
    const char* candidate;
    const char* running;
    bool newer;
  } cases[] = {
      {"2.1.0", "2.0.2", true},
      {"2.0.3", "2.0.2", true},
      {"3", "2.0.2", true},
      {"2.10.0", "2.9.9", true},
      {"2.0.10", "2.0.9", true},
      {"2.0.2.1", "2.0.2", true},
      {"2.0.2", "2.0.2", false},
      {"2.0.2.0", "2.0.2", false},
      {"2.0", "2.0.0", false},
      {"2.0.1", "2.0.2", false},
      {"1.99.99", "2.0.2", false},
      {"2.9.9", "2.10.0", false},
      {"abc", "2.0.2", false},
      {"2.1.0", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.candidate) + " over " + c.running);
    // A candidate of abc and a running version of "" both give false rather than an error.
    EXPECT_EQ(IsNewerVersion(c.candidate, c.running), c.newer);
  }
}

}  // namespace
}  // namespace velkarn
