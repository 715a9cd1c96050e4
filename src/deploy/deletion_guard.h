#pragma once
// The check before a deployment deletes a folder with everything in it (the server root
// on a reinstall, a zone directory, a zone database folder), so a damaged setting or zone
// record can't turn a redeployment into the deletion of a drive, of another zone or of the
// folder a link points to. First the text rules (deploy/deletion_guard_rules.h), then the
// disk: every folder from the first one below the parent down to the path must exist as
// a real folder, no junction or symbolic link among them. A refusal reads
// "拒绝删除“<path>”：<why>".

#include <string>
#include <string_view>

#include "operations/operation_result.h"

namespace velkarn {

// The text rules alone (core, deploy/deletion_guard_rules.cpp): done when `path` lies
// strictly inside `parent`.
OperationResult CheckDeletionPath(std::string_view path, std::string_view parent);

// Done when `path` may be deleted: e.g. a zone directory with the parent
// <ServerRoot>\GameServer, a database folder with <MySqlDir>\data.
OperationResult CheckDeletable(const std::string& path, const std::string& parent);

// The same for a folder that only has to lie strictly below a drive root (the server root).
OperationResult CheckDeletableBelowDriveRoot(const std::string& path);

}  // namespace velkarn
