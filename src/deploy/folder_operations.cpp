/*
 * Wraps the folder steps of deployment as operation results. Every deletion goes through
 * RemoveCheckedFolder, which deletes only after CheckDeletable or CheckDeletableBelowDriveRoot has
 * passed. When either check refuses, RemoveCheckedFolder returns that refusal unchanged. When the
 * server root is only partly deleted, CollectLeft walks what remains so the failure can name it.
 */
#include "deploy/folder_operations.h"

#include <cstddef>
#include <vector>

#include "deploy/deletion_guard.h"
#include "operations/file_failure.h"
#include "platform/file_system.h"
#include "platform/folder_copy.h"
#include "util/file_utils.h"

namespace velkarn {
namespace {

// At most this many leftover paths are named in the message, while the count covers all of them.
constexpr std::size_t kLeftShown = 8;

OperationResult RemoveCheckedFolder(const std::string& folder, const OperationResult& check) {
  if (!check.IsDone()) return check;
  if (!RemoveDirectoryTree(folder)) return FileFailure("无法删除文件夹", folder);
  return OperationResult::Done();
}

// What a deletion left: the files and links it could not delete, and the folders that are
// left with nothing in them (a folder that still holds something is named by its content).
struct LeftBehind {
  // shown keeps the first kLeftShown paths in the order they were found; count counts every one.
  std::vector<std::string> shown;
  std::size_t count = 0;

  void Add(const std::string& path) {
    if (shown.size() < kLeftShown) shown.push_back(path);
    ++count;
  }
};

// Walks real subfolders depth first and records files and links as they are. A folder whose
// listing yields nothing besides . and .. is recorded itself, and a listing that fails counts as
// empty, so that folder is named too.
void CollectLeft(const std::string& folder, LeftBehind& left) {
  bool holdsAny = false;
  const auto entries = platform::ListMatchingEntries(folder + "\\*");
  for (const platform::DirectoryEntry& entry : entries.value_or(std::vector<platform::DirectoryEntry>{})) {
    if (entry.name == "." || entry.name == "..") continue;
    holdsAny = true;
    const std::string path = folder + "\\" + entry.name;
    // A link is not followed, so content behind a junction is never listed or counted.
    if (entry.attributes.directory && !entry.attributes.link) {
      CollectLeft(path, left);
    } else {
      left.Add(path);
    }
  }
  if (!holdsAny) left.Add(folder);
}

}  // namespace

PathKind WhatIsAt(const std::string& path) {
  const auto attributes = platform::QueryPathAttributes(path);
  if (!attributes) return PathKind::Nothing;
  if (attributes->link) return PathKind::Link;
  return attributes->directory ? PathKind::Folder : PathKind::File;
}

bool IsExistingFolder(const std::string& path) { return WhatIsAt(path) == PathKind::Folder; }

// Nothing at the path also passes, since the deployment creates the folder there.
OperationResult CheckDeploymentFolder(const std::string& folder) {
  switch (WhatIsAt(folder)) {
    case PathKind::Link:
      return OperationResult::Refused("“" + folder + "”是交接点或符号链接，部署不会通过它写入它指向的文件夹");
    case PathKind::File:
      return OperationResult::Refused("“" + folder + "”是文件，不是文件夹");
    case PathKind::Nothing:
    case PathKind::Folder:
      break;
  }
  return OperationResult::Done();
}

OperationResult MakeFolder(const std::string& path) {
  if (!CreateDirectoryPath(path)) return FileFailure("无法创建文件夹", path);
  return OperationResult::Done();
}

std::int64_t MeasureFolder(const std::string& path) { return platform::FolderSize(path); }

OperationResult CopyTemplate(const std::string& source, const std::string& destination) {
  // The source is checked first, so a missing template ends the step before the destination is
  // looked at or anything is copied.
  if (!IsExistingFolder(source)) return OperationResult::Failed("模板文件夹不存在", source, "");
  OperationResult usable = CheckDeploymentFolder(destination);
  if (!usable.IsDone()) return usable;
  const platform::FolderCopyResult copy = platform::CopyFolder(source, destination);
  if (copy.ok) return OperationResult::Done();
  // The message gives the number of failures, plus one failed path with its system error text.
  return OperationResult::Failed("有" + std::to_string(copy.failures) + "个文件或文件夹未能复制", copy.failedPath,
                                 platform::DescribeSystemError(copy.error));
}

OperationResult RemoveFolderBelow(const std::string& folder, const std::string& parent) {
  return RemoveCheckedFolder(folder, CheckDeletable(folder, parent));
}

// The folder must already exist: the disk check refuses a missing folder, and then nothing is
// created.
OperationResult EmptyFolderBelow(const std::string& folder, const std::string& parent) {
  OperationResult removed = RemoveFolderBelow(folder, parent);
  if (!removed.IsDone()) return removed;
  return MakeFolder(folder);
}

OperationResult RemoveServerRoot(const std::string& serverRoot) {
  OperationResult removed = RemoveCheckedFolder(serverRoot, CheckDeletableBelowDriveRoot(serverRoot));
  // Refusals and successes pass through unchanged, and so does a failure after which the root is
  // gone.
  if (removed.outcome != OperationOutcome::Failed || !platform::QueryPathAttributes(serverRoot)) return removed;
  // The system's words would only say that the server root is not empty: what is left says more.
  LeftBehind left;
  CollectLeft(serverRoot, left);
  std::string reason = "服务器根目录“" + serverRoot + "”只删除了一部分，还剩" + std::to_string(left.count) +
                       "个文件或文件夹没有删除：";
  for (const std::string& path : left.shown) reason += "\r\n" + path;
  if (left.count > left.shown.size()) reason += "\r\n……";
  // Path and system text stay empty because the reason already lists what remains.
  return OperationResult::Failed(std::move(reason), "", "");
}

}  // namespace velkarn
