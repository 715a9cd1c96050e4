#include "deploy/folder_operations.h"

#include "deploy/deletion_guard.h"
#include "operations/file_failure.h"
#include "platform/file_system.h"
#include "platform/folder_copy.h"
#include "util/file_utils.h"

namespace velkarn {
namespace {

OperationResult RemoveCheckedFolder(const std::string& folder, const OperationResult& check) {
  if (!check.IsDone()) return check;
  if (!RemoveDirectoryTree(folder)) return FileFailure("无法删除文件夹", folder);
  return OperationResult::Done();
}

}  // namespace

bool IsExistingFolder(const std::string& path) {
  const auto attributes = platform::QueryPathAttributes(path);
  return attributes && attributes->directory && !attributes->link;
}

OperationResult MakeFolder(const std::string& path) {
  if (!CreateDirectoryPath(path)) return FileFailure("无法创建文件夹", path);
  return OperationResult::Done();
}

std::int64_t MeasureFolder(const std::string& path) { return platform::FolderSize(path); }

OperationResult CopyTemplate(const std::string& source, const std::string& destination) {
  if (!IsExistingFolder(source)) return OperationResult::Failed("模板文件夹不存在", source, "");
  const platform::FolderCopyResult copy = platform::CopyFolder(source, destination);
  if (copy.ok) return OperationResult::Done();
  return OperationResult::Failed("有" + std::to_string(copy.failures) + "个文件或文件夹未能复制", copy.failedPath,
                                 platform::DescribeSystemError(copy.error));
}

OperationResult RemoveFolderBelow(const std::string& folder, const std::string& parent) {
  return RemoveCheckedFolder(folder, CheckDeletable(folder, parent));
}

OperationResult EmptyFolderBelow(const std::string& folder, const std::string& parent) {
  OperationResult removed = RemoveFolderBelow(folder, parent);
  if (!removed.IsDone()) return removed;
  return MakeFolder(folder);
}

OperationResult RemoveServerRoot(const std::string& serverRoot) {
  return RemoveCheckedFolder(serverRoot, CheckDeletableBelowDriveRoot(serverRoot));
}

}  // namespace velkarn
