/*
 * Reads the version resource of each shipped program built beside the test executable and compares
 * its fields with kVersionText. A program without a version resource and a file that does not
 * exist both read as no value.
 */
#include <gtest/gtest.h>

#include <string>

#include "update/product_version.h"
#include "platform/processes.h"
#include "platform/program_version.h"
#include "util/path_text.h"

namespace velkarn {
namespace {

// The shipped programs are built into the folder of this test program.
std::string BuiltProgram(const std::string& fileName) {
  return TextUpToLastSeparator(platform::CurrentProgramPath()) + fileName;
}

// What Properties > Details shows for each shipped program.
TEST(ShippedProgram, CarriesTheVersionOfVersionHeader) {
  struct Case {
    std::string file;
    std::string description;
  };
  // The numeric file and product versions are the version text with ".0" appended, while the text
  // fields carry it unchanged.
  const std::string version(kVersionText);
  for (const Case& program : {Case{"Velkarn.exe", "Velkarn 魔域架设控制台"}, Case{"velkarnctl.exe", "Velkarn 命令行"}}) {
    SCOPED_TRACE(program.file);
    const auto read = platform::ReadProgramVersion(BuiltProgram(program.file));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->fileVersion, version + ".0");
    EXPECT_EQ(read->productVersion, version + ".0");
    EXPECT_EQ(read->language, 0x0804);
    EXPECT_EQ(read->codePage, 1200);
    EXPECT_EQ(read->fileDescription, program.description);
    EXPECT_EQ(read->fileVersionText, version);
    EXPECT_EQ(read->productName, "Velkarn");
    EXPECT_EQ(read->productVersionText, version);
    EXPECT_EQ(read->originalFilename, program.file);
  }
}

TEST(ShippedProgram, AProgramWithoutVersionResourceReadsAsNone) {
  // The test program itself carries no version resource. missing.exe does not exist, and neither
  // case reports anything but an empty result.
  EXPECT_FALSE(platform::ReadProgramVersion(platform::CurrentProgramPath()).has_value());
  EXPECT_FALSE(platform::ReadProgramVersion(BuiltProgram("missing.exe")).has_value());
}

}  // namespace
}  // namespace velkarn
