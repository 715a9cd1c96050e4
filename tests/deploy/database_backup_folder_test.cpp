// Where database backups are kept: the setting, or beside the MySQL folder, and whether
// a folder lies within another, as the reinstallation of MySQL needs to know.

#include "deploy/database_backup_folder.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

// With an empty setting the folder sits beside the MySQL folder, named after its last part plus
// Backup, with a trailing separator ignored; a bare drive or drive root falls back to the name
// MySQL, and no MySQL folder gives an empty result. A non-empty setting wins, without its trailing
// separator.
TEST(DatabaseBackupFolder, TheSettingOrAFolderBesideMySql) {
  struct Case {
    const char* mySqlDir;
    const char* setting;
    const char* folder;
  };
  const Case cases[] = {
      {"D:\\MySQL", "", "D:\\MySQLBackup"},
      {"D:\\MySQL\\", "", "D:\\MySQLBackup"},
      {"D:\\服务器\\MySQL", "", "D:\\服务器\\MySQLBackup"},
      {"D:\\乗", "", "D:\\乗Backup"},  // 乗 ends in the byte of "\"
      {"D:", "", "D:\\MySQLBackup"},
      {"D:\\", "", "D:\\MySQLBackup"},
      {"", "", ""},
      {"D:\\MySQL", "E:\\备份", "E:\\备份"},
      {"D:\\MySQL", "E:\\备份\\", "E:\\备份"},
      {"", "E:\\Backup", "E:\\Backup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mySqlDir) + " | " + c.setting);
    EXPECT_EQ(DatabaseBackupFolderFor(c.mySqlDir, c.setting), c.folder);
  }
  // A layout's MySQL folder follows the same rule, while the old location is a backup folder
  // inside the MySQL folder.
  EXPECT_EQ(DatabaseBackupFolder(ServerLayout{"D:\\VARazore", "D:\\MySQL"}), "D:\\MySQLBackup");
  EXPECT_EQ(OldDatabaseBackupFolder(ServerLayout{"D:\\VARazore", "D:\\MySQL"}), "D:\\MySQL\\backup");
}

// Both sides are resolved as Windows does first: case is ignored, slashes count as separators,
// doubled separators, dot components, trailing dots and spaces and .. are resolved. The match must
// end at a separator, so D:\MySQLBackup is not within D:\MySQL, and an empty folder contains
// nothing.
TEST(DatabaseBackupFolder, AFolderLiesWithinItselfAndItsParentsAsWindowsResolvesThem) {
  struct Case {
    const char* path;
    const char* folder;
    bool within;
  };
  const Case cases[] = {
      {"D:\\MySQL\\backup", "D:\\MySQL", true},
      {"D:\\MySQL", "D:\\MySQL", true},
      {"d:/mysql/", "D:\\MySQL", true},
      {"D:\\MySQL\\\\backup", "D:\\MySQL\\", true},
      {"D:\\MySQL.\\backup", "D:\\MySQL", true},
      {"D:\\MySQL \\backup", "D:\\MySQL", true},
      {"D:\\Other\\..\\MySQL\\backup", "D:\\MySQL", true},
      {"D:\\MySQL\\.\\backup", "D:\\MySQL", true},
      {"D:\\MySQLBackup", "D:\\MySQL", false},
      {"D:\\MySQL\\..\\MySQLBackup", "D:\\MySQL", false},
      {"E:\\MySQL\\backup", "D:\\MySQL", false},
      {"D:\\", "D:\\MySQL", false},
      {"D:\\乗\\backup", "D:\\乗", true},
      {"D:\\乗x", "D:\\乗", false},
      {"D:\\MySQL", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " in " + c.folder);
    EXPECT_EQ(FolderLiesWithin(c.path, c.folder), c.within);
  }
}

}  // namespace
}  // namespace velkarn
