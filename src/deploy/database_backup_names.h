#pragma once
// The names of zone database backups in the backup folder: "<SqlDBName>-yyyyMMdd-HHmmss"
// in local time, "-plan<id>" after it for a backup schedule <id> made, and "-2", "-3", …
// last for further backups of the same second. Which
// folder names are backups of a database, their order (newest first) and which of them
// lie beyond the number the operator keeps.

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace velkarn {

inline constexpr int kDefaultDatabaseBackupsKept = 5;

// "yyyyMMdd-HHmmss" of a broken-down local time.
std::string DatabaseBackupStamp(const std::tm& localTime);

// The `ordinal`-th backup name of a second: the plain name for 1, "-<ordinal>" added after;
// "-plan<schedule>" before that for a schedule's backup.
std::string DatabaseBackupName(std::string_view databaseName, std::string_view stamp, int ordinal,
                               int schedule = 0);

// Whether `folderName` is a backup name of `databaseName`, as DatabaseBackupName makes them.
bool IsDatabaseBackupName(std::string_view folderName, std::string_view databaseName);

// The schedule that made a backup of `databaseName`, by its name; 0 for a backup made by
// hand and for a name that is no backup of it.
int ScheduleOfBackupName(std::string_view folderName, std::string_view databaseName);

// The name a backup is copied under until the copy is whole: "<backup name>.part". It ends
// in a letter, so it is never a backup name of any database and no list shows it.
std::string DatabaseBackupStagingName(std::string_view backupName);

// Whether `folderName` is the name a backup of `databaseName` is copied under: what a
// backup cut short leaves.
bool IsDatabaseBackupStagingName(std::string_view folderName, std::string_view databaseName);

// The `ordinal`-th name (2, 3, …) for a folder whose name `name` is taken where it goes:
// for a backup name, the `ordinal`-th backup name of its database and second, so it stays
// listed as a backup; for any other name, the name followed by "-<ordinal>".
std::string AlternativeBackupName(std::string_view name, int ordinal);

// The backup names of `databaseName` among `folderNames`, newest first: by stamp, then by
// ordinal, both descending. Other names are left out.
std::vector<std::string> DatabaseBackupsNewestFirst(const std::vector<std::string>& folderNames,
                                                    std::string_view databaseName);

// The backups beyond the first `kept` of a newest-first list; none when `kept` is not
// below the count. A negative count keeps none.
std::vector<std::string> BackupsBeyondKept(const std::vector<std::string>& newestFirst, int kept);

// The kept count a setting's text gives: a whole number from 0 up; the default otherwise.
int DatabaseBackupsKeptFromText(std::string_view text);

}  // namespace velkarn
