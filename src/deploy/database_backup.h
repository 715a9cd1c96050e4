#pragma once
// Backups of a zone's database folder: <MySqlDir>\data\<SqlDBName> copied aside to
// <backup folder>\<SqlDBName>-<yyyyMMdd-HHmmss> (deploy/database_backup_folder.h), and one
// of them put back. Both are refused while MySQL runs, since its files are open then; both
// first move the backups earlier versions left in <MySqlDir>\backup into the backup folder
// (deploy/database_backup_move.h). Nothing outside the database folder and the two backup
// folders is touched, and no backup is ever deleted: those beyond the number the operator
// keeps are only listed.

#include <string>
#include <string_view>
#include <vector>

#include "deploy/database_backup_folder.h"
#include "deploy/database_backup_names.h"
#include "deploy/folder_swap.h"
#include "operations/operation_host.h"
#include "operations/operation_result.h"
#include "settings/server_layout.h"

namespace velkarn {

inline constexpr char kMySqlRunningBackupText[] =
    "MySQL正在运行，数据库文件正在使用中，请先停止MySQL再备份或恢复数据库";

struct DatabaseBackupOptions {
  std::string stamp;  // yyyyMMdd-HHmmss of the backup's second
  int kept = kDefaultDatabaseBackupsKept;
  int schedule = 0;  // the schedule making the backup, marked in its name; 0 by hand
};

// The database folder <MySqlDir>\data\<SqlDBName> and its names in the staging folder
// beside the data folder, where MySQL doesn't take a folder for a database. Restores and
// database deployments make the new content there (deploy/folder_swap.h).
StagedFolder StagedZoneDatabase(const ServerLayout& layout, std::string_view databaseName);

// The stamp of this second in local time.
std::string CurrentDatabaseBackupStamp();

// The backups of the database in the backup folder, newest first: real folders only, and
// none when the backup folder is a junction or link.
std::vector<std::string> ListDatabaseBackups(const ServerLayout& layout, std::string_view databaseName);

// Copies the database folder aside under the first free name of the stamp's second, then
// lists the backups beyond the kept count ("以下旧备份可以删除：…"). A refusal or failure
// is given back without being told, for callers that tell it in their own words; a
// partly copied backup is removed. `backupName` receives the new backup's name.
OperationResult CopyDatabaseAside(const ServerLayout& layout, std::string_view databaseName,
                                  const DatabaseBackupOptions& options, OperationHost& host,
                                  std::string* backupName = nullptr);

// CopyDatabaseAside, with a refusal or failure told.
OperationResult BackUpZoneDatabase(const ServerLayout& layout, std::string_view databaseName,
                                   const DatabaseBackupOptions& options, OperationHost& host,
                                   std::string* backupName = nullptr);

// Puts the backup `backupName` (a backup of this database, by its folder name) back as the
// database folder, after asking, and after backing the current database up. Each step
// done is a progress line; a refusal or failure is told.
OperationResult RestoreZoneDatabase(const ServerLayout& layout, std::string_view databaseName,
                                    std::string_view backupName, const DatabaseBackupOptions& options,
                                    OperationHost& host);

}  // namespace velkarn
