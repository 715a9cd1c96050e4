#pragma once
// Whether a deployment may delete a folder. A folder is deleted only when it is a real
// folder (no junction or link, none on the way to it either) strictly inside the parent
// it belongs to, named without empty, "." or ".." parts; a drive root never. So a damaged
// setting or zone record can't turn a redeployment into the deletion of a drive, of
// another zone or of a folder a link points to.

#include <string>
#include <string_view>

#include "operations/operation_result.h"

namespace velkarn {

// The rules on the text alone: refused when `path` is not strictly inside `parent` (letter
// case ignored, "\" runs and a trailing "\" ignored) or has an unusable part.
OperationResult CheckDeletionPath(std::string_view path, std::string_view parent);

// The text rules, then the file system: the path must be an existing folder, and neither
// it nor any folder on the way to it a junction or link.
OperationResult CheckDeletable(const std::string& path, const std::string& parent);

// As CheckDeletable, with the parent being the path's drive root ("D:\"): the folder lies
// strictly below a drive root, as the server root does.
OperationResult CheckDeletableBelowDriveRoot(const std::string& path);

}  // namespace velkarn
