#pragma once
// One file of the patch deflated in memory, so that several can be compressed at once
// while the archive is written in order. Only files up to a size limit are: a larger one
// is left to the archive writer, which streams it.

#include <minizip/ioapi.h>

#include <cstdint>
#include <string>

#include "operations/operation_result.h"

namespace velkarn {

inline constexpr int kPatchDeflateLevel = 6;

struct DeflatedFile {
  OperationResult result;  // failed when the file couldn't be read
  bool tooLarge = false;   // larger than the limit: nothing was read
  std::string compressed;  // raw deflate data
  unsigned long crc = 0;
  std::uint64_t size = 0;
};

DeflatedFile DeflateFile(const zlib_filefunc64_def& functions, const std::string& path, std::uint64_t maxBytes);

}  // namespace velkarn
