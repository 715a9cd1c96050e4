#include "clienttools/patch_working_folder.h"

#include "deploy/folder_operations.h"
#include "platform/file_system.h"

namespace velkarn {

std::string PatchWorkingFolder(const ServerLayout& layout) { return layout.ToolFolder() + "\\补丁"; }

OperationResult EmptyPatchWorkingFolder(const ServerLayout& layout) {
  const std::string folder = PatchWorkingFolder(layout);
  // The guard judges only a folder that exists; a new one is judged once made.
  if (!platform::QueryPathAttributes(folder)) {
    const OperationResult made = MakeFolder(folder);
    if (!made.IsDone()) return made;
  }
  return EmptyFolderBelow(folder, layout.serverRoot);
}

OperationResult RemovePatchWorkingFolder(const ServerLayout& layout) {
  return RemoveFolderBelow(PatchWorkingFolder(layout), layout.serverRoot);
}

}  // namespace velkarn
