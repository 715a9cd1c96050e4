#pragma once
// Which folders a deployment may delete with everything in them, judged by the text of the
// path alone: a full path on a drive, strictly inside the folder it belongs in, made only
// of names that Windows keeps as written. A folder that passes still has to be looked at
// on the disk (deploy/deletion_guard.h): it must exist and be no link. CheckDeletionPath
// there gives these rules as an operation result.

#include <string>
#include <string_view>
#include <vector>

namespace velkarn {

struct DeletionPlan {
  std::string refusal;               // what the operator reads; empty when the text passes
  std::vector<std::string> folders;  // to look at on the disk: each folder from the first
                                     // one below the parent down to the path itself
};

// `path` may go only when it lies strictly inside `expectedParent`. Both are full paths
// ("D:\..."); "/" counts as "\", runs of separators count as one, trailing separators
// are dropped, and names compare without regard to the case of ASCII letters. Refused:
// the empty path, a path without its drive ("\x", "x\y", "\\server\share"), the drive
// root, the parent itself or a path outside it, and any name that is ".", "..", ends in
// "." or a blank, holds a character names can't hold (":" among them) or is a device name.
DeletionPlan PlanDeletionInside(std::string_view path, std::string_view expectedParent);

// The same rules with the drive root as the parent: any folder strictly below a drive root.
DeletionPlan PlanDeletionBelowDriveRoot(std::string_view path);

// Why one folder name can't be used, or the empty text: the empty name, "." and "..",
// names ending in "." or a blank (Windows would take another folder's name), characters
// names can't hold (\ / : * ? " < > | and control characters) and device names (CON,
// PRN, AUX, NUL, COM0-9, LPT0-9, CONIN$, CONOUT$; any case, any extension).
std::string FolderNameRefusal(std::string_view name);

}  // namespace velkarn
