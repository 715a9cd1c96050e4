/*
 * Reads one whole file through minizip's functions into memory, takes its CRC-32 and size, and
 * deflates it in a single zlib call into raw deflate data. Negative window bits give no zlib
 * header or trailer, as a ZIP entry stores it. A file above maxBytes is only measured, never read,
 * and is marked tooLarge for the caller to stream.
 */
#include "clienttools/patch_deflated_file.h"

#include <zlib.h>

#include "clienttools/patch_source_file.h"
#include "operations/file_failure.h"

namespace velkarn {
namespace {

constexpr int kMemoryLevel = 8;  // zlib's default, as minizip uses it

// Raw deflate of `data`; empty when zlib refused.
std::string Deflate(const std::string& data) {
  z_stream stream{};
  if (deflateInit2(&stream, kPatchDeflateLevel, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
    return {};
  }
  // deflateBound gives room for the whole output, so one Z_FINISH call is expected to reach
  // Z_STREAM_END; any other status gives the empty string.
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return status == Z_STREAM_END ? out : std::string();
}

}  // namespace

DeflatedFile DeflateFile(const zlib_filefunc64_def& functions, const std::string& path, std::uint64_t maxBytes) {
  DeflatedFile deflated;
  SourceFile source(functions, path);
  const auto size = source.IsOpen() ? source.Size() : std::nullopt;
  if (!size) {
    deflated.result = FileFailure("无法读取文件", path);
    return deflated;
  }
  if (*size > maxBytes) {
    deflated.tooLarge = true;
    return deflated;
  }
  std::string data(static_cast<std::size_t>(*size), '\0');
  std::size_t got = 0;
  while (got < data.size()) {
    const std::size_t read = source.Read(data.data() + got, data.size() - got);
    // A read of 0 ends the loop early; the size check below then turns a short file into a read
    // failure.
    if (read == 0) break;
    got += read;
  }
  if (got != data.size() || source.Failed()) {
    deflated.result = FileFailure("无法读取文件", path);
    return deflated;
  }
  deflated.size = data.size();
  const auto* bytes = reinterpret_cast<const Bytef*>(data.data());
  deflated.crc = crc32(crc32(0, nullptr, 0), bytes, static_cast<uInt>(data.size()));
  deflated.compressed = Deflate(data);
  if (deflated.compressed.empty()) deflated.result = OperationResult::Failed("无法压缩文件", path, {});
  return deflated;
}

}  // namespace velkarn
