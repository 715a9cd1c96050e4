#include "deploy/deletion_guard.h"

#include "platform/file_system.h"

namespace velkarn {
namespace {

OperationResult Refused(const std::string& path, std::string_view why) {
  return OperationResult::Refused("拒绝删除“" + path + "”：" + std::string(why));
}

}  // namespace

OperationResult CheckDeletable(const std::string& path, const std::string& parent) {
  OperationResult rules = CheckDeletionPath(path, parent);
  if (!rules.IsDone()) return rules;
  const auto attributes = platform::QueryPathAttributes(path);
  if (!attributes) return Refused(path, "文件夹不存在");
  if (!attributes->directory) return Refused(path, "不是文件夹");
  // Every folder from the drive down to the path itself must be a real one: deleting
  // through a junction would delete what it points to.
  for (std::size_t end = path.find('\\', 3); ; end = path.find('\\', end + 1)) {
    const std::string step = path.substr(0, end);
    const auto stepAttributes = platform::QueryPathAttributes(step);
    if (stepAttributes && stepAttributes->link) return Refused(path, "“" + step + "”是链接或联接点");
    if (end == std::string::npos) break;
  }
  return OperationResult::Done();
}

OperationResult CheckDeletableBelowDriveRoot(const std::string& path) {
  return CheckDeletable(path, path.substr(0, 2) + "\\");
}

}  // namespace velkarn
