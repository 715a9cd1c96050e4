/*
 * Runs the disk half of the deletion check. The text plan from deploy/deletion_guard_rules.h comes
 * first, and only a plan with no refusal reaches the disk. Then each planned folder is queried in
 * order, from the one just below the parent down to the path. The first folder that is missing, a
 * file or a link refuses the whole deletion.
 */
#include "deploy/deletion_guard.h"

#include "deploy/deletion_guard_rules.h"
#include "platform/file_system.h"

namespace velkarn {
namespace {

OperationResult CheckOnDisk(const std::string& path, const DeletionPlan& plan) {
  if (!plan.refusal.empty()) return OperationResult::Refused(plan.refusal);
  for (const std::string& folder : plan.folders) {
    // The plan's last folder is the path itself, so it is called "它"; any earlier one is named as
    // a parent folder.
    const bool itself = &folder == &plan.folders.back();
    const std::string subject = itself ? "它" : "上级文件夹“" + folder + "”";
    const auto attributes = platform::QueryPathAttributes(folder);
    std::string why;
    if (!attributes) {
      why = subject + "不存在";
    } else if (!attributes->directory) {
      why = subject + "是文件，不是文件夹";
    } else if (attributes->link) {
      why = subject + "是交接点或符号链接，删除会删掉它指向的文件夹里的文件";
    } else {
      // A real folder passes, and the loop moves on to the next one down.
      continue;
    }
    return OperationResult::Refused("拒绝删除“" + path + "”：" + why);
  }
  return OperationResult::Done();
}

}  // namespace

OperationResult CheckDeletable(const std::string& path, const std::string& parent) {
  return CheckOnDisk(path, PlanDeletionInside(path, parent));
}

OperationResult CheckDeletableBelowDriveRoot(const std::string& path) {
  return CheckOnDisk(path, PlanDeletionBelowDriveRoot(path));
}

}  // namespace velkarn
