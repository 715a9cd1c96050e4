#pragma once
// The patch builder's working folder <ServerRoot>\Tool\补丁, where the source patch and
// the DLL package are laid together before packing. It is emptied and removed only
// through the deletion guard, with the server root as the parent it must lie in, so a
// junction on the way or an odd server root never turns a build into the deletion of
// files elsewhere.

#include <string>

#include "operations/operation_result.h"
#include "settings/server_layout.h"

namespace velkarn {

// "<ServerRoot>\Tool\补丁".
std::string PatchWorkingFolder(const ServerLayout& layout);

// Leaves the working folder in place and empty, creating it when missing, so that no file
// of an earlier build reaches the next patch. Refused when the folder or a folder on its
// way is a junction or link, or lies outside the server root; failed when a file in it
// can't be deleted.
OperationResult EmptyPatchWorkingFolder(const ServerLayout& layout);

// Deletes the working folder with everything in it, as a completed build does.
OperationResult RemovePatchWorkingFolder(const ServerLayout& layout);

}  // namespace velkarn
