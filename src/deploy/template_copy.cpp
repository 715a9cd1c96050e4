/*
 * Turns platform::CopyFolder's result into an OperationResult: done when the copy is ok, otherwise
 * failed with the count, the first failed path and the system error's description.
 */
#include "deploy/template_copy.h"

#include "platform/folder_copy.h"

namespace velkarn {

OperationResult CopyTemplateFolder(const std::string& source, const std::string& destination) {
  const platform::FolderCopyResult copy = platform::CopyFolder(source, destination);
  if (copy.ok) return OperationResult::Done();
  return OperationResult::Failed(
      "复制“" + source + "”时有" + std::to_string(copy.failures) + "个文件或文件夹未能复制，第一个是：",
      copy.failedPath, platform::DescribeSystemError(copy.error));
}

}  // namespace velkarn
