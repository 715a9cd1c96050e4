/*
 * Wraps one raw-deflate zlib stream, opened at construction and reset before every piece, so each
 * piece is compressed on its own except for the dictionary it is primed with. Deflate records the
 * piece's CRC-32 and size before compressing, then frees both its data and its history whatever
 * the outcome.
 */
#include "clienttools/patch_piece_deflater.h"

namespace velkarn {
namespace {

constexpr int kMemoryLevel = 8;    // zlib's default, as minizip uses it
constexpr uLong kFlushBytes = 16;  // room for the empty block a flush ends with

}  // namespace

PieceDeflater::PieceDeflater() {
  ready_ = deflateInit2(&stream_, kPatchDeflateLevel, Z_DEFLATED, -MAX_WBITS, kMemoryLevel, Z_DEFAULT_STRATEGY) == Z_OK;
}

PieceDeflater::~PieceDeflater() {
  if (ready_) deflateEnd(&stream_);
}

void PieceDeflater::Deflate(PackPiece& piece, const std::string& path) {
  piece.size = piece.data.size();
  const auto* bytes = reinterpret_cast<const Bytef*>(piece.data.data());
  piece.crc = crc32_z(crc32(0, nullptr, 0), bytes, piece.data.size());
  if (!Compress(piece)) piece.result = OperationResult::Failed("无法压缩文件", path, {});
  piece.data = std::string();
  piece.history = std::string();
}

bool PieceDeflater::Compress(PackPiece& piece) {
  if (!ready_ || deflateReset(&stream_) != Z_OK) return false;
  if (!piece.history.empty() &&
      deflateSetDictionary(&stream_, reinterpret_cast<const Bytef*>(piece.history.data()),
                           static_cast<uInt>(piece.history.size())) != Z_OK) {
    return false;
  }
  const int flush = piece.last ? Z_FINISH : Z_SYNC_FLUSH;
  std::string& out = piece.compressed;
  // The buffer starts at deflateBound plus kFlushBytes for the empty block a sync flush adds.
  out.resize(deflateBound(&stream_, static_cast<uLong>(piece.data.size())) + kFlushBytes);
  stream_.next_in = reinterpret_cast<Bytef*>(piece.data.data());
  stream_.avail_in = static_cast<uInt>(piece.data.size());
  std::size_t done = 0;
  for (;;) {
    stream_.next_out = reinterpret_cast<Bytef*>(out.data() + done);
    stream_.avail_out = static_cast<uInt>(out.size() - done);
    const int status = deflate(&stream_, flush);
    // done counts all output so far; if the buffer filled before the stream ended or the flush
    // finished, it is doubled and deflate carries on from where it stopped.
    done = out.size() - stream_.avail_out;
    if (status == Z_STREAM_END) break;
    if (status != Z_OK && status != Z_BUF_ERROR) return false;
    // A flush is complete once it left room in the output.
    if (flush == Z_SYNC_FLUSH && stream_.avail_out != 0) break;
    out.resize(out.size() * 2);
  }
  out.resize(done);
  return true;
}

}  // namespace velkarn
