#pragma once
// The zone directory that the writers write into.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkarn {

// The folder a deployment stages new content in, inside GameServer for the zone
// directories and inside the MySQL folder, beside "data", for the databases
// (deploy/folder_swap_plan.h). It is never a zone directory, a zone and no list shows it.
inline constexpr char kStagingFolderName[] = ".velkarn-staging";

// <ServerRoot>\GameServer\<Dir>, or nullopt when `dir` does not name one folder there of
// its own: the empty text, ".", "..", a name holding "\", "/" or ":", or one ending in
// "." or a blank, which Windows takes as the same folder as the name without them (so
// deleting "1区." would delete the folder of "1区"). Files written with such a name would
// land in GameServer itself, above it, anywhere else on the disk or in another zone. The
// staging folder's name, in any case of its letters, is refused too: a deployment deletes
// what it finds there.
std::optional<std::string> ZoneDirectoryPath(std::string_view serverRoot, std::string_view dir);

// Whether a folder below GameServer is the staging folder, which no list of folders shows.
bool IsStagingFolderName(std::string_view name);

// The folder names below GameServer that can be zone directories: all but the staging folder.
std::vector<std::string> ZoneFolderNames(std::vector<std::string> folderNames);

// Whether `name` names one folder of its own inside another, by the rules above.
bool IsSingleFolderName(std::string_view name);

// The message for a database name that names no folder of its own in MySQL's data folder.
inline constexpr const char* kUnsafeDatabaseNameMessage =
    "数据库名只能是MySQL数据目录下的一个文件夹名，不能为空，不能含有\\、/、:，不能以.或空格结尾，也不能是.或..";

// <MySqlDir>\data\<SqlDBName>, or nullopt when the name names no folder of its own there.
std::optional<std::string> ZoneDatabasePath(std::string_view mySqlDir, std::string_view sqlDbName);

}  // namespace velkarn
