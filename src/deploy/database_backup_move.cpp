/*
 * Moves backups left in the earlier location into the backup folder in effect, one entry at a
 * time. Each entry takes a free name in the target through AlternativeBackupName. A folder is
 * renamed, or copied and then deleted when the rename fails; a file is moved with replacement. The
 * loop stops at the first failure, and the old folder is removed only when no entry failed.
 */
#include "deploy/database_backup_move.h"

#include <vector>

#include "deploy/database_backup_folder.h"
#include "deploy/database_backup_names.h"
#include "deploy/folder_operations.h"
#include "operations/file_failure.h"
#include "platform/file_system.h"

namespace velkarn {
namespace {

// `name`, or its first alternative that nothing in `folder` has.
std::string FreeNameIn(const std::string& folder, const std::string& name) {
  std::string free = name;
  // Ordinals start at 2 because the plain name stands for ordinal 1: with db-<stamp> taken,
  // db-<stamp>-2 is tried, then -3.
  for (int ordinal = 2; platform::QueryPathAttributes(folder + "\\" + free); ++ordinal) {
    free = AlternativeBackupName(name, ordinal);
  }
  return free;
}

OperationResult MoveOneFolder(const std::string& source, const std::string& sourceParent, const std::string& target,
                              const std::string& targetParent) {
  if (platform::MoveFolder(source, target)) return OperationResult::Done();
  // A rename that fails, such as across volumes, falls back to copying and then deleting the
  // source.
  OperationResult copied = CopyTemplate(source, target);
  if (!copied.IsDone()) {
    // A partial copy is removed from the target, so the failed entry stays only at its source.
    if (IsExistingFolder(target)) RemoveFolderBelow(target, targetParent);
    return copied;
  }
  // If deleting the source fails after a full copy, both copies remain and the failure stops the
  // loop.
  return RemoveFolderBelow(source, sourceParent);
}

OperationResult MoveOneFile(const std::string& source, const std::string& target) {
  if (platform::MoveFileReplacing(source, target)) return OperationResult::Done();
  return FileFailure("无法移动文件", source);
}

}  // namespace

MovedDatabaseBackups MoveOldDatabaseBackups(const ServerLayout& layout, OperationHost& host) {
  const std::string old = OldDatabaseBackupFolder(layout);
  const std::string folder = DatabaseBackupFolder(layout);
  MovedDatabaseBackups outcome;
  // When the backup folder lies within the old one, moving would put entries into the folder being
  // emptied, so nothing is done.
  if (!IsExistingFolder(old) || FolderLiesWithin(folder, old)) return outcome;
  std::vector<platform::DirectoryEntry> entries;
  for (platform::DirectoryEntry& entry :
       platform::ListMatchingEntries(old + "\\*").value_or(std::vector<platform::DirectoryEntry>{})) {
    // Links are left in place, so the old folder may stay after the move.
    if (entry.name != "." && entry.name != ".." && !entry.attributes.link) entries.push_back(std::move(entry));
  }
  if (!entries.empty()) {
    // The target folder is made only when there is something to move.
    outcome.result = MakeFolder(folder);
    if (outcome.result.IsDone() && !IsExistingFolder(folder)) {
      outcome.result = OperationResult::Failed("备份文件夹不是真实的文件夹", folder, "");
    }
  }
  for (const platform::DirectoryEntry& entry : entries) {
    if (!outcome.result.IsDone()) break;
    const std::string source = old + "\\" + entry.name;
    const std::string target = folder + "\\" + FreeNameIn(folder, entry.name);
    outcome.result =
        entry.attributes.directory ? MoveOneFolder(source, old, target, folder) : MoveOneFile(source, target);
    if (outcome.result.IsDone()) ++outcome.moved;
  }
  if (outcome.moved > 0) {
    host.AppendProgressLine("已把" + std::to_string(outcome.moved) + "个旧备份从 " + old + " 移到 " + folder);
  }
  if (!outcome.result.IsDone()) {
    outcome.result.reason = "旧备份未能从 " + old + " 移到 " + folder + "：" + outcome.result.reason;
  } else {
    // The result is not used: a folder that still holds links simply stays.
    platform::RemoveEmptyDirectory(old);
  }
  return outcome;
}

}  // namespace velkarn
