/*
 * Checks the string-only path helpers: splitting at the last backslash, adding one trailing
 * backslash, and turning slashes into backslashes. The 乗 cases make sure a trail byte 5C inside a
 * double-byte character is never taken for a separator.
 */
#include "util/path_text.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

// In every case folder followed by name rebuilds the input, because the folder keeps its separator
// and the name is everything after it.
TEST(PathText, TextUpToLastSeparatorAndFileNamePart) {
  struct Case {
    std::string_view path, folder, name;
  } cases[] = {
      {"D:\\VARazore\\GameServer\\1区\\ACCServer\\AccountServer.exe",
       "D:\\VARazore\\GameServer\\1区\\ACCServer\\", "AccountServer.exe"},
      {"D:\\dir\\", "D:\\dir\\", ""},
      {"program.exe", "", "program.exe"},
      {"", "", ""},
      {"D:\\乗\\x.exe", "D:\\乗\\", "x.exe"},
      {"D:\\乗", "D:\\", "乗"},  // the trail byte of 乗 is 5C and no separator
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path));
    EXPECT_EQ(TextUpToLastSeparator(c.path), c.folder);
    EXPECT_EQ(FileNamePart(c.path), c.name);
  }
}

TEST(PathText, WithTrailingSeparator) {
  EXPECT_EQ(WithTrailingSeparator("D:\\a"), "D:\\a\\");
  EXPECT_EQ(WithTrailingSeparator("D:\\a\\"), "D:\\a\\");
  EXPECT_EQ(WithTrailingSeparator(""), "\\");
  // With 乗 last, the path has no separator at its end, so one is added.
  EXPECT_EQ(WithTrailingSeparator("D:\\乗"), "D:\\乗\\") << "the trail byte 5C is no separator";
}

TEST(PathText, SlashesBecomeBackslashes) {
  EXPECT_EQ(WithBackslashes("D:/a/b\\c/"), "D:\\a\\b\\c\\");
  EXPECT_EQ(WithBackslashes("D:/魔域/x"), "D:\\魔域\\x");
}

}  // namespace
}  // namespace velkarn
