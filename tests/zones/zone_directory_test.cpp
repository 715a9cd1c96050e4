#include "zones/zone_directory.h"

#include <gtest/gtest.h>

#include <string>

namespace velkarn {
namespace {

TEST(ZoneDirectory, PathOnlyForNamesOfOneFolder) {
  struct Case {
    std::string_view dir;
    std::optional<std::string> expected;
  } cases[] = {
      {"3区", "D:\\魔域\\GameServer\\3区"},
      {"乗区", "D:\\魔域\\GameServer\\乗区"},  // 乗 ends in byte 5C, which is no separator
      {"1.5区", "D:\\魔域\\GameServer\\1.5区"},
      {" 1区", "D:\\魔域\\GameServer\\ 1区"},
      // Windows drops a trailing "." or blank: these name the folder of "1区".
      {"1区 ", std::nullopt},
      {"1区.", std::nullopt},
      {"1区. .", std::nullopt},
      {"...", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"..", std::nullopt},
      {"..\\config", std::nullopt},
      {"a\\b", std::nullopt},
      {"a/b", std::nullopt},
      {"C:", std::nullopt},
      {"C:\\Windows", std::nullopt},
      {"\\", std::nullopt},
      // The folder where deployments stage their copies, in any case.
      {".velkarn-staging", std::nullopt},
      {".VELKARN-Staging", std::nullopt},
      {".velkarn-staging2", "D:\\魔域\\GameServer\\.velkarn-staging2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.dir));
    EXPECT_EQ(ZoneDirectoryPath("D:\\魔域", c.dir), c.expected);
  }
}

TEST(ZoneDirectory, TheStagingFolderIsNoZoneFolder) {
  EXPECT_EQ(ZoneFolderNames({"1区", ".velkarn-staging", "2区", ".Velkarn-Staging", "velkarn-staging"}),
            (std::vector<std::string>{"1区", "2区", "velkarn-staging"}));
}

}  // namespace
}  // namespace velkarn
