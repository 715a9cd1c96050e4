#pragma once
// Replacing a folder whole on the disk (deploy/folder_swap_plan.h): the new content is made
// in the staging folder, then takes the target's place by renames, so a deployment, a
// restore or a redeployment cut short at any moment leaves the old folder, the new one or
// a state the next run for the same target puts back. Only real folders inside the staging
// folder are ever deleted (deploy/deletion_guard.h).

#include <string>
#include <string_view>

#include "operations/operation_result.h"

namespace velkarn {

// A target folder and its names in the staging folder, all full paths.
struct StagedFolder {
  std::string parent;   // the folder the target belongs in
  std::string target;   // <parent>\<name>
  std::string staging;  // the staging folder, on the target's volume
  std::string fresh;    // the new content while it is made
  std::string aside;    // the old content while it is replaced
};

// The target `name` inside `parent`, and its staged names inside `staging`.
StagedFolder StageFolder(const std::string& parent, std::string staging, std::string_view name);

// Done when the staging folder is a real folder or nothing is there yet; a junction, link
// or file there is refused as a deployment folder would be.
OperationResult CheckStagingFolder(const StagedFolder& folder);

// Puts back what a run cut short left for this target: its fresh copy deleted, its old
// content renamed back into an empty place or deleted once the new content holds the place.
// A leftover that can't be deleted or renamed back (held open, a link) stops with a failure
// that names it; nothing else is touched. With a junction, link or file where the target
// belongs, nothing is done: the caller refuses the target.
OperationResult RecoverStagedFolder(const StagedFolder& folder);

// Puts the fresh copy in the target's place: the old content (if any) renamed aside, the
// fresh copy renamed into the target's place (its parent made when missing), the old
// content deleted. When the fresh copy can't take the place, the old content is renamed
// back and the fresh copy deleted. A failure to delete the old content after the new took its place is named;
// the next run deletes it.
OperationResult SwapInFreshFolder(const StagedFolder& folder);

// Deletes the fresh copy of a run that stops before the swap, and the staging folder
// when nothing is left in it.
void DropFreshFolder(const StagedFolder& folder);

// Deletes the staging folder when nothing is left in it.
void RemoveEmptyStagingFolder(const StagedFolder& folder);

}  // namespace velkarn
