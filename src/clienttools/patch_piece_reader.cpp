/*
 * Walks the items with next_ and keeps at most one file open in file_ between calls. A file larger
 * than a batch is therefore carried into the next NextBatch call with its offset and the last 32
 * KiB read. Each piece gets the history kept from the piece before it, which the deflater uses as
 * its dictionary. A failed piece sets ended_, after which every batch is empty.
 */
#include "clienttools/patch_piece_reader.h"

#include <algorithm>

#include "operations/file_failure.h"

namespace velkarn {
namespace {

constexpr std::size_t kHistoryBytes = 32 * 1024;  // deflate's window

}  // namespace

PieceReader::PieceReader(const std::vector<PackItem>& items, const zlib_filefunc64_def& functions)
    : items_(items), functions_(functions) {}

PieceBatch PieceReader::NextBatch() {
  PieceBatch batch;
  // A batch closes only after it reaches kPackBatchBytes, so it can pass that size by one piece:
  // at 400 KiB, a further 512 KiB piece makes 912 KiB.
  while (!ended_ && batch.bytes < kPackBatchBytes && (file_ || next_ < items_.size())) {
    PackPiece piece = NextPiece();
    if (!piece.result.IsDone()) ended_ = true;
    batch.bytes += piece.data.size();
    batch.pieces.push_back(std::move(piece));
  }
  return batch;
}

PackPiece PieceReader::NextPiece() {
  if (file_) return ReadPiece();
  const std::size_t index = next_++;
  if (items_[index].directory) return PackPiece{.item = index};
  file_ = std::make_unique<SourceFile>(functions_, items_[index].path);
  const auto size = file_->IsOpen() ? file_->Size() : std::nullopt;
  if (!size) return Failure("无法读取文件");
  fileSize_ = *size;
  offset_ = 0;
  history_.clear();
  return ReadPiece();
}

// The file's next piece; the file is closed after its last one.
PackPiece PieceReader::ReadPiece() {
  PackPiece piece{.item = next_ - 1, .first = offset_ == 0, .fileSize = fileSize_};
  const std::size_t length = static_cast<std::size_t>(std::min<std::uint64_t>(kPackPieceBytes, fileSize_ - offset_));
  piece.data.resize(length);
  std::size_t got = 0;
  while (got < length) {
    const std::size_t read = file_->Read(piece.data.data() + got, length - got);
    if (read == 0) break;
    got += read;
  }
  // A file that shrank while it was read is as unreadable as one that fails.
  if (got != length || file_->Failed()) return Failure("无法读取文件");
  offset_ += length;
  piece.last = offset_ == fileSize_;
  piece.history = std::move(history_);
  if (piece.last) {
    file_.reset();
    history_.clear();
  } else {
    // The last 32 KiB of this piece, or all of it when shorter, becomes the next piece's history.
    history_.assign(piece.data, piece.data.size() - std::min(kHistoryBytes, piece.data.size()));
  }
  return piece;
}

PackPiece PieceReader::Failure(const char* what) {
  PackPiece piece{.item = next_ - 1, .result = FileFailure(what, items_[next_ - 1].path)};
  file_.reset();
  return piece;
}

}  // namespace velkarn
