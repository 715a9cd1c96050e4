#pragma once
// Whole folders: their size and their copy, as zone and database deployment use them.
// Paths are GBK text with "\" separators; a trailing "\" is accepted. Junctions and
// symbolic links inside a folder are never followed: a walk that met one would count or
// copy another folder's files, or loop. Names inside the folders are handled as the
// system's wide text, so a file whose name GBK lacks is copied too. No function throws.

#include <cstdint>
#include <string>

#include "platform/system_error.h"

namespace velkarn::platform {

// The sum of the sizes of all files below the folder, subfolders included (64-bit).
// Links count nothing, neither themselves nor what they point to. A subfolder that
// can't be listed (it vanished, access is denied) counts 0; -1 when the folder itself
// can't be listed.
std::int64_t FolderSize(const std::string& path);

struct FolderCopyResult {
  bool ok = true;
  int failures = 0;        // files and folders that could not be copied or created
  std::string failedPath;  // the first of them: the destination path, or the source
                           // folder when that could not be listed
  SystemError error;       // the system's reason for that first failure
};

// Copies every file and subfolder below `source` into `destination`, creating the
// destination (with its missing parents) and the subfolders as needed. Existing files are
// overwritten, read-only, hidden and system ones too: the copy makes the destination hold
// the source's files. Files the source lacks stay. Each copy keeps the source file's
// attributes and last-write time. Links inside the source are skipped: neither they nor
// their targets are copied. A link inside the destination where the source has a file
// or folder is a failure: the copy doesn't write through it into another folder.
// `destination` itself may be a link, as `source` may. A file or folder that fails doesn't stop the copy; the
// result names the first one and counts them all.
FolderCopyResult CopyFolder(const std::string& source, const std::string& destination);

}  // namespace velkarn::platform
