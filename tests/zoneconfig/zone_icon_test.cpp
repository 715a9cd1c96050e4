/*
 * Tests how a zone folder name maps to an icon file, and pins the icon folder and target paths.
 * Only a number from 1 to 99 with no leading zero, followed directly by 区, gives 数字<n>.ico, and
 * 100区 gives 数字0.ico. Any other number, spacing, sign, digit width or suffix, and the empty name,
 * gives none.
 */
#include "zoneconfig/zone_icon.h"

#include <gtest/gtest.h>

#include <string>

namespace velkarn {
namespace {

TEST(ZoneIcon, NumberedZonesGetTheirIcon) {
  struct Case {
    std::string_view dir;
    std::optional<std::string> expected;
  } cases[] = {
      {"1区", "数字1.ico"},
      {"7区", "数字7.ico"},
      {"10区", "数字10.ico"},
      {"99区", "数字99.ico"},
      {"100区", "数字0.ico"},
      {"0区", std::nullopt},
      {"101区", std::nullopt},
      {"1000区", std::nullopt},
      {"01区", std::nullopt},
      {"001区", std::nullopt},
      {" 1区", std::nullopt},
      {"1区 ", std::nullopt},
      {"1 区", std::nullopt},
      {"１区", std::nullopt},  // full-width digit
      {"-1区", std::nullopt},
      {"+1区", std::nullopt},
      {"区", std::nullopt},
      {"1", std::nullopt},
      {"1服", std::nullopt},
      {"a1区", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dir));
    // Compares optionals, so a wrong file name and an unexpected nullopt both fail.
    EXPECT_EQ(ZoneIconFileName(c.dir), c.expected);
  }
}

TEST(ZoneIcon, FolderAndTargetPaths) {
  EXPECT_EQ(kZoneIconFolder, "\\Tool\\图标");
  EXPECT_EQ(kZoneIconTarget, "\\ACCServer\\icon.ico");
}

}  // namespace
}  // namespace velkarn
