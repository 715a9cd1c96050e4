/*
 * Backs up and restores one zone's MySQL database folder by copying folders on disk.
 * CopyDatabaseAside does a backup's work: it checks the name and that MySQL is stopped, and
 * resolves an interrupted staging swap. It gathers backups from the earlier location and clears
 * half-made copies. It then copies under a staging name and renames the copy to the first free
 * backup name. RestoreFromBackup shares the checks and the gathering, asks the operator, backs the
 * current database up through CopyDatabaseAside, copies the chosen backup into the staging folder
 * and swaps it in. BackUpZoneDatabase and RestoreZoneDatabase wrap these in a RecordedAction for
 * the zone.
 */
#include "deploy/database_backup.h"

#include <algorithm>
#include <ctime>

#include "deploy/database_backup_move.h"
#include "deploy/folder_operations.h"
#include "deploy/folder_swap.h"
#include "operations/action_record_file.h"
#include "operations/file_failure.h"
#include "platform/file_system.h"
#include "platform/folder_copy.h"
#include "process/server_services.h"
#include "zones/zone_directory.h"
#include "zones/zone_registry.h"

namespace velkarn {
namespace {

constexpr char kRestoreTitle[] = "恢复数据库";

// The checks both actions share: a database name of its own and MySQL stopped.
OperationResult CheckDatabaseAction(std::string_view databaseName) {
  // The name becomes part of every path built below, so anything but a single folder name is
  // refused before a path is made.
  if (!IsSingleFolderName(databaseName)) return OperationResult::Refused(kUnsafeDatabaseNameMessage);
  if (MySqlFilesInUse()) return OperationResult::Refused(kMySqlRunningBackupText);
  return OperationResult::Done();
}

// The count and the path come from the copy's own result, and its system error is turned into
// text.
OperationResult CopyFailure(const platform::FolderCopyResult& copy) {
  return OperationResult::Failed("有" + std::to_string(copy.failures) + "个文件或文件夹未能复制", copy.failedPath,
                                 platform::DescribeSystemError(copy.error));
}

// Deletes the copies that backups of the database cut short left in the backup folder.
OperationResult RemoveUnfinishedBackups(const std::string& root, std::string_view databaseName) {
  // A listing that fails counts as empty, so nothing is removed.
  const auto entries = platform::ListMatchingEntries(root + "\\*");
  for (const platform::DirectoryEntry& entry : entries.value_or(std::vector<platform::DirectoryEntry>{})) {
    // Only folders carrying a staging name of this database are removed; finished backups and
    // other databases' leftovers stay.
    if (!entry.attributes.directory || !IsDatabaseBackupStagingName(entry.name, databaseName)) continue;
    OperationResult removed = RemoveFolderBelow(root + "\\" + entry.name, root);
    if (!removed.IsDone()) {
      removed.reason = "上次未完成的备份留下的文件夹未能删除：" + removed.reason;
      return removed;
    }
  }
  return OperationResult::Done();
}

void ListOldBackups(const ServerLayout& layout, std::string_view databaseName, int kept, OperationHost& host) {
  // With a kept count of 3 and five backups, the two oldest are listed; with three or fewer no
  // notice is shown.
  const std::vector<std::string> old = BackupsBeyondKept(ListDatabaseBackups(layout, databaseName), kept);
  if (old.empty()) return;
  std::string text = "以下旧备份可以删除：";
  for (const std::string& name : old) text += "\r\n" + DatabaseBackupFolder(layout) + "\\" + name;
  host.Tell({text, "数据库备份", NoticeKind::Information});
}

}  // namespace

StagedFolder StagedZoneDatabase(const ServerLayout& layout, std::string_view databaseName) {
  // The staging folder sits under the MySQL folder beside data, not inside it.
  return StageFolder(layout.mySqlDir + "\\data", layout.mySqlDir + "\\" + kStagingFolderName, databaseName);
}

std::string CurrentDatabaseBackupStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_s here is the Microsoft form, with the result argument first.
  localtime_s(&local, &now);
  return DatabaseBackupStamp(local);
}

std::vector<std::string> ListDatabaseBackups(const ServerLayout& layout, std::string_view databaseName) {
  std::vector<std::string> folders;
  const std::string root = DatabaseBackupFolder(layout);
  // A missing backup folder gives an empty list rather than a failure.
  if (!IsExistingFolder(root)) return folders;
  const auto entries = platform::ListMatchingEntries(root + "\\*");
  for (const platform::DirectoryEntry& entry : entries.value_or(std::vector<platform::DirectoryEntry>{})) {
    // Links are skipped, so a junction inside the backup folder is never listed and never restored
    // from.
    if (entry.attributes.directory && !entry.attributes.link) folders.push_back(entry.name);
  }
  return DatabaseBackupsNewestFirst(folders, databaseName);
}

OperationResult CopyDatabaseAside(const ServerLayout& layout, std::string_view databaseName,
                                  const DatabaseBackupOptions& options, OperationHost& host,
                                  std::string* backupName) {
  OperationResult checked = CheckDatabaseAction(databaseName);
  if (!checked.IsDone()) return checked;
  // A staging swap cut short earlier is resolved first, so the database folder is whole before it
  // is copied.
  OperationResult recovered = RecoverStagedFolder(StagedZoneDatabase(layout, databaseName));
  if (!recovered.IsDone()) return recovered;
  const std::string database = *ZoneDatabasePath(layout.mySqlDir, databaseName);
  if (!IsExistingFolder(database)) {
    return OperationResult::Refused("数据库“" + std::string(databaseName) + "”的文件夹不存在，没有可备份的内容：" +
                                    database);
  }
  // Old backups are gathered before the new name is chosen, so the free-name search below also
  // sees them.
  MovedDatabaseBackups gathered = MoveOldDatabaseBackups(layout, host);
  if (!gathered.result.IsDone()) return gathered.result;
  const std::string root = DatabaseBackupFolder(layout);
  OperationResult made = MakeFolder(root);
  if (!made.IsDone()) return made;
  // MakeFolder may succeed on a path that exists; this catches a root that exists but is not a
  // real folder.
  if (!IsExistingFolder(root)) return OperationResult::Failed("备份文件夹不是真实的文件夹", root, "");
  OperationResult cleared = RemoveUnfinishedBackups(root, databaseName);
  if (!cleared.IsDone()) return cleared;
  std::string name;
  // The loop runs at least once because the name starts empty, then tries ordinals 1, 2, 3 until
  // no entry has the name: db-<stamp>, then db-<stamp>-2, db-<stamp>-3.
  for (int ordinal = 1; name.empty() || platform::QueryPathAttributes(root + "\\" + name); ++ordinal) {
    name = DatabaseBackupName(databaseName, options.stamp, ordinal, options.schedule);
  }
  const std::string backup = root + "\\" + name;
  // Copied under a name no list shows, then named as a backup in one rename: a copy cut
  // short is never taken for a backup.
  const std::string staged = root + "\\" + DatabaseBackupStagingName(name);
  const platform::FolderCopyResult copy = platform::CopyFolder(database, staged);
  // A rename failure after a full copy is told with the backup path; a copy failure is told with
  // the copy's count and path.
  if (!copy.ok || !platform::MoveFolder(staged, backup)) {
    OperationResult failed = copy.ok ? FileFailure("无法创建备份文件夹", backup) : CopyFailure(copy);
    // In both cases the staging copy is deleted, so no partial folder is left under the staging
    // name.
    if (IsExistingFolder(staged)) RemoveFolderBelow(staged, root);
    return failed;
  }
  host.AppendProgressLine("已备份数据库“" + std::string(databaseName) + "”到 " + backup);
  // The name is given out only on success, so a caller's string is unchanged after a failure.
  if (backupName) *backupName = name;
  ListOldBackups(layout, databaseName, options.kept, host);
  return OperationResult::Done();
}

OperationResult BackUpZoneDatabase(const ServerLayout& layout, std::string_view databaseName,
                                   const DatabaseBackupOptions& options, OperationHost& host,
                                   std::string* backupName) {
  const DatabaseZone zone = ZoneOfDatabase(layout, databaseName);
  RecordedAction recorded(RecordedActionKind::Backup, zone.section);
  // The zone's database password is handed to KeepOut, so the record is told to leave it out.
  recorded.KeepOut(zone.databasePassword);
  // Report tells a refusal or failure under the backup title, and its result is what gets
  // recorded.
  return recorded.Finish(
      Report(host, CopyDatabaseAside(layout, databaseName, options, host, backupName), "数据库备份"));
}

namespace {

OperationResult RestoreFromBackup(const ServerLayout& layout, std::string_view databaseName,
                                  std::string_view backupName, const DatabaseBackupOptions& options,
                                  OperationHost& host) {
  OperationResult checked = CheckDatabaseAction(databaseName);
  if (!checked.IsDone()) return Report(host, std::move(checked), kRestoreTitle);
  MovedDatabaseBackups gathered = MoveOldDatabaseBackups(layout, host);
  if (!gathered.result.IsDone()) return Report(host, std::move(gathered.result), kRestoreTitle);
  const std::vector<std::string> backups = ListDatabaseBackups(layout, databaseName);
  // The name must be one this listing returns, so only a well-formed backup folder of this
  // database can be restored; a path or another database's backup is refused.
  if (!IsSingleFolderName(backupName) || std::find(backups.begin(), backups.end(), backupName) == backups.end()) {
    return Report(host,
                  OperationResult::Refused("“" + std::string(backupName) + "”不是数据库“" + std::string(databaseName) +
                                           "”的备份"),
                  kRestoreTitle);
  }
  // Nothing has been changed on disk before the operator answers.
  if (!host.Ask({"将用备份 " + std::string(backupName) + " 替换数据库 " + std::string(databaseName) +
                     "（当前数据库先备份）",
                 kRestoreTitle, QuestionKind::YesNo})) {
    // No box is shown, since the operator chose No.
    return OperationResult::Refused("");
  }
  const StagedFolder staged = StagedZoneDatabase(layout, databaseName);
  // The target must pass CheckDeploymentFolder before leftover staging is resolved; either failure
  // stops the restore before anything is copied.
  OperationResult usable = CheckDeploymentFolder(staged.target);
  if (usable.IsDone()) usable = RecoverStagedFolder(staged);
  if (!usable.IsDone()) return Report(host, std::move(usable), kRestoreTitle);
  // Without an existing database folder there is nothing to save first, and the backup is simply
  // put in place.
  const bool replacing = IsExistingFolder(staged.target);
  if (replacing) {
    // The safety backup uses the same options and so the same stamp; if the restore later fails,
    // this backup remains.
    OperationResult saved = CopyDatabaseAside(layout, databaseName, options, host);
    if (!saved.IsDone()) {
      saved.reason = "当前数据库未能备份，没有恢复：" + saved.reason;
      return Report(host, std::move(saved), kRestoreTitle);
    }
  }
  // The backup is copied beside the data folder and takes the database's place whole.
  const platform::FolderCopyResult copy =
      platform::CopyFolder(DatabaseBackupFolder(layout) + "\\" + std::string(backupName), staged.fresh);
  // The database folder has not been touched yet, so dropping the partial copy is all that is
  // needed.
  if (!copy.ok) {
    DropFreshFolder(staged);
    return Report(host, CopyFailure(copy), kRestoreTitle);
  }
  OperationResult swapped = SwapInFreshFolder(staged);
  if (!swapped.IsDone()) return Report(host, std::move(swapped), kRestoreTitle);
  // This line is shown only when a folder was actually replaced.
  if (replacing) host.AppendProgressLine("已删除数据库文件夹 " + staged.target);
  host.AppendProgressLine("已用备份 " + std::string(backupName) + " 恢复数据库 " + std::string(databaseName));
  return OperationResult::Done();
}

}  // namespace

OperationResult RestoreZoneDatabase(const ServerLayout& layout, std::string_view databaseName,
                                    std::string_view backupName, const DatabaseBackupOptions& options,
                                    OperationHost& host) {
  const DatabaseZone zone = ZoneOfDatabase(layout, databaseName);
  RecordedAction recorded(RecordedActionKind::Restore, zone.section);
  recorded.KeepOut(zone.databasePassword);
  return recorded.Finish(RestoreFromBackup(layout, databaseName, backupName, options, host));
}

}  // namespace velkarn
