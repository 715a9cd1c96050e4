#pragma once
// Reads the items to pack in their order and cuts them into pieces: a folder or a file of
// up to kPackPieceBytes is one piece, a larger file is read piece by piece, so no file is
// ever held whole. A file that can't be opened or read gives a failed piece, and the
// reading ends there.

#include <minizip/ioapi.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "clienttools/patch_pack_piece.h"
#include "clienttools/patch_source_file.h"

namespace velkarn {

class PieceReader {
 public:
  PieceReader(const std::vector<PackItem>& items, const zlib_filefunc64_def& functions);

  // The next pieces, with about kPackBatchBytes of file data; empty once every item was
  // read or a piece failed.
  PieceBatch NextBatch();

 private:
  PackPiece NextPiece();
  PackPiece ReadPiece();
  PackPiece Failure(const char* what);

  const std::vector<PackItem>& items_;
  const zlib_filefunc64_def& functions_;
  std::size_t next_ = 0;              // the item after the one being read
  std::unique_ptr<SourceFile> file_;  // the file being read, while it has pieces left
  std::uint64_t fileSize_ = 0;
  std::uint64_t offset_ = 0;
  std::string history_;  // the last bytes read of the file being read
  bool ended_ = false;
};

}  // namespace velkarn
