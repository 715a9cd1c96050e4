#pragma once
// What passes through the patch packer: the folders and files to pack, and the pieces the
// reader cuts them into. A folder or a small file is one piece; a larger file is several
// pieces in a row, each deflated on its own and joined into one entry by the writer.

#include <cstdint>
#include <string>
#include <vector>

#include "operations/operation_result.h"

namespace velkarn {

struct PackItem {
  std::string relative;  // the entry's name: GBK, parts joined with "/"
  std::string path;      // the file or folder itself
  bool directory = false;
};

struct PackPiece {
  std::size_t item = 0;       // index into the items
  bool first = true;          // starts its entry
  bool last = true;           // ends its entry
  std::uint64_t fileSize = 0; // the whole file's size, as it was opened
  std::string history;        // up to 32 KiB of the file just before `data`, as deflate's dictionary
  std::string data;           // the file's bytes; released once deflated
  std::string compressed;     // raw deflate data: finished by the last piece, flushed to a byte otherwise
  unsigned long crc = 0;      // CRC-32 of `data`
  std::uint64_t size = 0;     // the length of `data`
  OperationResult result;     // failed: the item couldn't be read or deflated; no piece follows
};

// Pieces in the order of the items, about kPackBatchBytes of file data together, so that the
// threads hand work to one another per batch rather than per small file.
struct PieceBatch {
  std::vector<PackPiece> pieces;
  std::size_t bytes = 0;  // the file data the pieces hold
};

inline constexpr std::size_t kPackPieceBytes = 512 * 1024;
inline constexpr std::size_t kPackBatchBytes = 512 * 1024;

}  // namespace velkarn
