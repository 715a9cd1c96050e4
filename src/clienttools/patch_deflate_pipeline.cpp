/*
 * Runs the packer's threads around one queue of slots guarded by one mutex and one condition
 * variable. Read appends batches from a PieceReader while the bytes held stay under the limit,
 * each Deflate thread claims the first unclaimed slot and marks it deflated, and Take hands the
 * front slot to the writer once it is deflated, so batches leave in the order they were read.
 * Every change is followed by notify_all, because all threads wait on the same variable for
 * different conditions.
 */
#include "clienttools/patch_deflate_pipeline.h"

#include <algorithm>

#include "clienttools/patch_piece_deflater.h"
#include "clienttools/patch_piece_reader.h"

namespace velkarn {
namespace {

// More deflaters would not fit the memory the packer may take.
constexpr unsigned kMaxDeflaters = 4;

}  // namespace

DeflatePipeline::DeflatePipeline(const std::vector<PackItem>& items, const zlib_filefunc64_def& functions)
    : items_(items) {
  // With 8 hardware threads there are 4 deflaters, and a reported 0 still gives 1; with 4 the
  // limit below is 512 KiB × 9 = 4.5 MiB.
  const unsigned deflaters = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxDeflaters);
  // A batch for every deflater, one more ready for each and one the writer works through.
  byteLimit_ = kPackBatchBytes * (2 * deflaters + 1);
  threads_.emplace_back([this, &functions] { Read(functions); });
  for (unsigned i = 0; i < deflaters; ++i) threads_.emplace_back([this] { Deflate(); });
}

DeflatePipeline::~DeflatePipeline() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::optional<PieceBatch> DeflatePipeline::Take() {
  std::unique_lock lock(mutex_);
  // Only the front slot counts, so a later batch deflated early waits behind it; an empty queue
  // ends the wait only once reading is done.
  changed_.wait(lock, [&] { return slots_.empty() ? readingDone_ : slots_.front()->deflated; });
  if (slots_.empty()) return std::nullopt;
  PieceBatch batch = std::move(slots_.front()->batch);
  slots_.pop_front();
  bytesHeld_ -= batch.bytes;
  lock.unlock();
  changed_.notify_all();
  return batch;
}

void DeflatePipeline::Read(const zlib_filefunc64_def& functions) {
  PieceReader reader(items_, functions);
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || bytesHeld_ < byteLimit_; });
      if (stopping_) return;
    }
    PieceBatch batch = reader.NextBatch();
    const bool last = batch.pieces.empty();
    {
      std::lock_guard lock(mutex_);
      if (last) {
        readingDone_ = true;
      } else {
        bytesHeld_ += batch.bytes;
        slots_.push_back(std::make_unique<Slot>(Slot{.batch = std::move(batch)}));
      }
    }
    changed_.notify_all();
    if (last) return;
  }
}

void DeflatePipeline::Deflate() {
  PieceDeflater deflater;
  for (;;) {
    Slot* slot = nullptr;
    {
      std::unique_lock lock(mutex_);
      const auto unclaimed = [&] {
        return std::find_if(slots_.begin(), slots_.end(), [](const auto& s) { return !s->claimed; });
      };
      changed_.wait(lock, [&] { return stopping_ || readingDone_ || unclaimed() != slots_.end(); });
      const auto found = unclaimed();
      if (stopping_ || found == slots_.end()) return;
      slot = found->get();
      slot->claimed = true;
    }
    for (PackPiece& piece : slot->batch.pieces) {
      if (piece.result.IsDone() && !items_[piece.item].directory) deflater.Deflate(piece, items_[piece.item].path);
    }
    {
      std::lock_guard lock(mutex_);
      slot->deflated = true;
    }
    changed_.notify_all();
  }
}

}  // namespace velkarn
