#pragma once
// The check before a deployment deletes a folder with everything in it (the server root
// on a reinstall, a zone directory, a zone database folder): the text rules of
// deploy/deletion_rules.h, then the disk: every folder from the first one below the parent
// down to the path must exist as a real folder. A junction or symbolic link among them is
// refused, since deleting through it would delete the files of the folder it points to.

#include <string>

#include "operations/operation_result.h"

namespace velkarn {

// Done when `path` may be deleted; otherwise refused with "拒绝删除“<path>”：<why>".
// E.g. a zone directory with the parent <ServerRoot>\GameServer, a database folder with
// <MySqlDir>\data.
OperationResult CheckDeletable(const std::string& path, const std::string& expectedParent);

// The same for a folder that only has to lie strictly below a drive root (the server root).
OperationResult CheckDeletableBelowDriveRoot(const std::string& path);

}  // namespace velkarn
