/*
 * Replaces a folder through a staging folder. StageFolder puts the target in the parent and the
 * fresh and aside folders inside the staging folder, and the caller fills fresh. SwapInFreshFolder
 * then moves the old target to aside, moves fresh into place and deletes aside.
 * RecoverStagedFolder cleans up what an interrupted swap left, using the steps PlanStagingRecovery
 * chooses from what exists. Every deletion of fresh or aside goes through RemoveFolderBelow with
 * the staging folder as parent.
 */
#include "deploy/folder_swap.h"

#include "deploy/folder_operations.h"
#include "deploy/folder_swap_plan.h"
#include "operations/file_failure.h"
#include "platform/file_system.h"
#include "util/file_utils.h"

namespace velkarn {
namespace {

constexpr char kLeftoverNotRemoved[] = "上次未完成的部署留下的文件夹未能删除：";
constexpr char kAsideNotPutBack[] = "上次未完成的部署移开的文件夹未能放回：";

// The result with `what` said before its reason, when it is no success.
OperationResult Prefixed(OperationResult result, const char* what) {
  // Only a result that is not done gets the prefix; a done result is returned as it was.
  if (!result.IsDone()) result.reason = what + result.reason;
  return result;
}

OperationResult PutAsideBack(const StagedFolder& folder) {
  // A missing aside folder, or a link in its place, is refused before any move.
  if (!IsExistingFolder(folder.aside)) return OperationResult::Refused(kAsideNotPutBack + folder.aside);
  if (!platform::MoveFolder(folder.aside, folder.target)) return FileFailure(kAsideNotPutBack, folder.aside);
  return OperationResult::Done();
}

}  // namespace

StagedFolder StageFolder(const std::string& parent, std::string staging, std::string_view name) {
  const StagingNames names = StagingNamesFor(name);
  // fresh and aside are filled in just below from the names StagingNamesFor gives.
  StagedFolder folder{parent, parent + "\\" + std::string(name), std::move(staging), "", ""};
  folder.fresh = folder.staging + "\\" + names.fresh;
  folder.aside = folder.staging + "\\" + names.aside;
  return folder;
}

OperationResult CheckStagingFolder(const StagedFolder& folder) { return CheckDeploymentFolder(folder.staging); }

OperationResult RecoverStagedFolder(const StagedFolder& folder) {
  // With nothing at the staging path there is nothing to recover.
  if (WhatIsAt(folder.staging) == PathKind::Nothing) return OperationResult::Done();
  OperationResult usable = CheckStagingFolder(folder);
  if (!usable.IsDone()) return usable;
  // A link or file where the target belongs is the caller's to refuse; with it there, the
  // old content is neither deleted nor put back.
  const PathKind target = WhatIsAt(folder.target);
  if (target == PathKind::Link || target == PathKind::File) return OperationResult::Done();
  const StagingFound found{target == PathKind::Folder,
                           WhatIsAt(folder.fresh) != PathKind::Nothing,
                           WhatIsAt(folder.aside) != PathKind::Nothing};
  // Steps run in the planned order, and the first one that fails ends recovery with the staging
  // folder left as it is.
  for (const StagingRecoveryStep step : PlanStagingRecovery(found)) {
    OperationResult done = OperationResult::Done();
    switch (step) {
      case StagingRecoveryStep::RemoveFresh:
        done = Prefixed(RemoveFolderBelow(folder.fresh, folder.staging), kLeftoverNotRemoved);
        break;
      case StagingRecoveryStep::PutAsideBack: done = PutAsideBack(folder); break;
      case StagingRecoveryStep::RemoveAside:
        done = Prefixed(RemoveFolderBelow(folder.aside, folder.staging), kLeftoverNotRemoved);
        break;
    }
    if (!done.IsDone()) return done;
  }
  RemoveEmptyStagingFolder(folder);
  return OperationResult::Done();
}

OperationResult SwapInFreshFolder(const StagedFolder& folder) {
  const bool replacing = WhatIsAt(folder.target) != PathKind::Nothing;
  // If the old folder can't be moved aside, the fresh folder is dropped and the target stays
  // untouched.
  if (replacing && !platform::MoveFolder(folder.target, folder.aside)) {
    OperationResult failed = FileFailure("无法移开旧文件夹", folder.target);
    DropFreshFolder(folder);
    return failed;
  }
  if (!CreateDirectoryPath(folder.parent) || !platform::MoveFolder(folder.fresh, folder.target)) {
    OperationResult failed = FileFailure("无法把新文件夹移到位", folder.target);
    // The old folder is moved back before the fresh one is dropped, and the result of that move
    // back is not examined.
    if (replacing) platform::MoveFolder(folder.aside, folder.target);
    DropFreshFolder(folder);
    return failed;
  }
  if (replacing) {
    OperationResult removed = RemoveFolderBelow(folder.aside, folder.staging);
    // At this point the new folder is already in place, and an aside folder that could not be
    // deleted stays in the staging folder.
    if (!removed.IsDone()) return Prefixed(std::move(removed), "新的文件夹已就位，旧的未能删除，下次部署时删除：");
  }
  RemoveEmptyStagingFolder(folder);
  return OperationResult::Done();
}

void DropFreshFolder(const StagedFolder& folder) {
  // Only a real fresh folder is deleted, only inside the staging folder, and the result is
  // ignored.
  if (IsExistingFolder(folder.fresh)) RemoveFolderBelow(folder.fresh, folder.staging);
  RemoveEmptyStagingFolder(folder);
}

void RemoveEmptyStagingFolder(const StagedFolder& folder) {
  // Nothing happens unless the staging path is a real folder, and the result of the removal is
  // ignored.
  if (IsExistingFolder(folder.staging)) platform::RemoveEmptyDirectory(folder.staging);
}

}  // namespace velkarn
