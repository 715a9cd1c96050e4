/*
 * Checks three label tests. WriterForPackageLabel picks a writer from the version text found
 * anywhere in the label, and a label holding both a classic and an extended version gets Classic.
 * AccountIpIsLoopback needs the label to be exactly 898, and ClassicWriterAssignsIcon needs 345
 * anywhere in it.
 */
#include "zoneconfig/package_label.h"

#include <gtest/gtest.h>

#include <string>

namespace velkarn {
namespace {

// 1641 gives None: a nearby number is not enough, only the listed versions select a writer.
TEST(PackageLabel, SelectsTheWriterByTheFirstVersionItContains) {
  struct Case {
    std::string_view label;
    ZoneConfigWriter expected;
  } cases[] = {
      {"345服务端", ZoneConfigWriter::Classic},
      {"898服务端", ZoneConfigWriter::Classic},
      {"898", ZoneConfigWriter::Classic},
      {"1640服务端", ZoneConfigWriter::Extended},
      {"1643服务端", ZoneConfigWriter::Extended},
      {"1655", ZoneConfigWriter::Extended},
      {"898与1640", ZoneConfigWriter::Classic},  // "898" is tested before "1640"
      {"1643与345", ZoneConfigWriter::Classic},  // "345" is tested first of all
      {"魔域21345", ZoneConfigWriter::Classic},  // a substring anywhere counts
      {"1641服务端", ZoneConfigWriter::None},
      {"16 40", ZoneConfigWriter::None},
      {"服务端", ZoneConfigWriter::None},
      {"", ZoneConfigWriter::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label));
    EXPECT_EQ(WriterForPackageLabel(c.label), c.expected);
  }
}

// Blanks on either side, or any suffix, make it false, so the comparison is exact with no
// trimming.
TEST(PackageLabel, AccountIpIsLoopbackOnlyForExactly898) {
  struct Case {
    std::string_view label;
    bool expected;
  } cases[] = {
      {"898", true},      {"898服务端", false}, {" 898", false}, {"898 ", false},
      {"8980", false},    {"345服务端", false}, {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label));
    EXPECT_EQ(AccountIpIsLoopback(c.label), c.expected);
  }
}

TEST(PackageLabel, ClassicWriterAssignsIconWhenLabelContains345) {
  struct Case {
    std::string_view label;
    bool expected;
  } cases[] = {
      {"345服务端", true}, {"版本345", true}, {"898服务端", false},
      {"1640服务端", false}, {"34 5", false}, {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label));
    EXPECT_EQ(ClassicWriterAssignsIcon(c.label), c.expected);
  }
}

}  // namespace
}  // namespace velkarn
