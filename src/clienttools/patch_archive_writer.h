#pragma once
// Writes the patch archive through minizip, entry after entry in the order of the items:
// folders, and files as the pieces the deflaters compressed, their deflate data written as
// it is. Every entry gets the time the archive was begun, "made by" Windows and the GBK
// name without the UTF-8 flag.

#include <minizip/zip.h>

#include <cstdint>
#include <string>

#include "clienttools/patch_pack_piece.h"
#include "clienttools/patch_zip_output.h"
#include "operations/operation_result.h"

namespace velkarn {

class ArchiveWriter {
 public:
  // Creates `archive`, replacing a file of that name; IsOpen() tells whether it could.
  explicit ArchiveWriter(const std::string& archive);
  ~ArchiveWriter();
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  bool IsOpen() const { return zip_ != nullptr; }

  OperationResult AddFolder(const std::string& name);
  // One piece of the file entry `name`: the first opens the entry, the last closes it.
  OperationResult AddPiece(const std::string& name, const PackPiece& piece);
  // Writes the central directory and closes the archive.
  OperationResult Finish();

 private:
  bool Open(const std::string& name, unsigned long attributes, int level, bool raw, bool zip64);
  OperationResult WriteFailure() const;

  std::string archive_;
  BufferedZipOutput output_;
  zipFile zip_ = nullptr;
  tm_zip stamp_{};
  unsigned long entryCrc_ = 0;  // of the entry's pieces written so far
  std::uint64_t entrySize_ = 0;
};

}  // namespace velkarn
