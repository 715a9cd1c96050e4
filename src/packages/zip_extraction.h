#pragma once
// Extracts a ZIP archive into a directory, entry by entry, in constant memory. Every entry
// name is checked first (zip_entry_names.h): a refused entry is not written and the others
// are still extracted. Each file goes to a temporary file in its folder and is moved into
// place once its checksum matched, replacing a file of that name, so a damaged archive
// leaves no half-written file. Archives that declare more entries or more bytes than the
// limits allow are not extracted at all.

#include <cstdint>
#include <string>
#include <vector>

#include "operations/operation_host.h"
#include "operations/operation_result.h"

namespace velkarn {

struct ZipExtractionLimits {
  std::uint64_t maxEntries = 100000;
  std::uint64_t maxTotalBytes = std::uint64_t{8} << 30;  // uncompressed, as declared
};

struct RefusedZipEntry {
  std::string name;    // GBK, or the stored bytes when they don't decode
  std::string reason;  // for the operator
};

struct ZipExtraction {
  // Done; failed ("有N个条目被拒绝") when any entry was refused; failed and stopped when the
  // archive can't be read, is damaged, exceeds a limit, or a file or folder can't be made.
  OperationResult result;
  std::vector<RefusedZipEntry> refused;
};

// `archive` and `targetDirectory` are GBK paths; the directory is created when missing.
// Progress goes to host.SetProgress as a percentage (0 to 100); each refused entry is told
// as a progress line, and a failure as an error box.
ZipExtraction ExtractZipArchive(const std::string& archive, const std::string& targetDirectory,
                                OperationHost& host, const ZipExtractionLimits& limits = {});

}  // namespace velkarn
