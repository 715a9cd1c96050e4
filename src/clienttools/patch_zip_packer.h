#pragma once
// Packs a folder into a new ZIP archive the way the old client patches were packed: every
// file and folder below it, named relative to it (so the archive keeps the folder's own
// layout, without the folder's name in front), GBK names with "/" between the parts and
// without the UTF-8 flag, deflated at level 6. Files are read in pieces of at most 512 KiB
// and deflated on every hardware thread while the archive is written in order
// (clienttools/patch_deflate_pipeline.h), so memory use grows neither with the folder nor
// with its largest file.

#include <string>

#include "operations/operation_host.h"
#include "operations/operation_result.h"

namespace velkarn {

// Writes the archive at `archive` (replacing a file of that name), reporting progress to
// host.SetProgress as a percentage of the entries packed. Junctions and symbolic links
// below the folder are not followed and not packed. On failure the archive is deleted and
// the result names the file that could not be read or written.
OperationResult PackFolderToZip(const std::string& folder, const std::string& archive, OperationHost& host);

}  // namespace velkarn
