#pragma once
// The folder steps of installation and deployment as operation results: measuring and
// copying a template, and deleting only what a deployment owns. A folder is deleted only
// when it is a real folder (no junction or link) strictly inside the parent it belongs to,
// so a damaged setting or record can never turn a deployment into the deletion of a drive
// or of another program's files.

#include <cstdint>
#include <string>

#include "operations/operation_result.h"

namespace velkarn {

// What is at a path itself; a junction or symbolic link is not followed.
enum class PathKind { Nothing, Folder, Link, File };

PathKind WhatIsAt(const std::string& path);

// True for an existing real folder; a junction or link counts as none.
bool IsExistingFolder(const std::string& path);

// Done when `folder` is a real folder or nothing is there yet. Refused for a junction or
// symbolic link, which a deployment never writes through (the files would land in the
// folder it points to), and for a file, which it never replaces.
OperationResult CheckDeploymentFolder(const std::string& folder);

// Creates the folder and its missing parents.
OperationResult MakeFolder(const std::string& path);

// The bytes of all files below the folder; -1 when it can't be read.
std::int64_t MeasureFolder(const std::string& path);

// Copies everything below `source` into `destination` (created when missing), replacing
// files of the same name and keeping files the source lacks. A missing source is a failure;
// a destination that CheckDeploymentFolder refuses is refused with nothing written.
OperationResult CopyTemplate(const std::string& source, const std::string& destination);

// Deletes `folder` with everything in it when it is a real folder strictly inside `parent`.
OperationResult RemoveFolderBelow(const std::string& folder, const std::string& parent);

// Deletes `folder` as RemoveFolderBelow does and creates it again, empty.
OperationResult EmptyFolderBelow(const std::string& folder, const std::string& parent);

// Deletes the server root with everything in it when it is a real folder strictly below a
// drive's root. A deletion that stops half way fails naming what is left (the files and
// the folders emptied of all they could lose, at most 8 of them, and how many in all).
OperationResult RemoveServerRoot(const std::string& serverRoot);

}  // namespace velkarn
