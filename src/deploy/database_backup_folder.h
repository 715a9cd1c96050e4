#pragma once
// Where zone database backups are kept: the folder the setting DatabaseBackupDir names,
// or, while it is empty, a folder beside the MySQL folder ("<MySqlDir>Backup", so D:\MySQL
// keeps them in D:\MySQLBackup), out of reach of "重装MySql", which deletes the MySQL
// folder. Earlier versions kept them in <MySqlDir>\backup.

#include <string>
#include <string_view>

#include "settings/server_layout.h"

namespace velkarn {

// The backup folder in effect, without a trailing "\": `setting` when it isn't empty,
// otherwise beside `mySqlDir`; below a drive root that MySQL would occupy itself
// ("D:" gives "D:\MySQLBackup"). Empty when both are empty.
std::string DatabaseBackupFolderFor(std::string_view mySqlDir, std::string_view setting);

// DatabaseBackupFolderFor the layout's MySQL folder and backup setting.
std::string DatabaseBackupFolder(const ServerLayout& layout);

// <MySqlDir>\backup, where earlier versions put the backups.
std::string OldDatabaseBackupFolder(const ServerLayout& layout);

// Whether `path` is `folder` itself or lies inside it, as Windows resolves the two texts:
// "/" counts as "\", runs of separators as one, "." names nothing, ".." leaves the name
// before it, a name's trailing dots and blanks are dropped, and ASCII letters compare
// without regard to case. An empty folder holds nothing.
bool FolderLiesWithin(std::string_view path, std::string_view folder);

}  // namespace velkarn
