#pragma once
// The patch packer's threads: one reader opens and reads the files in order (its waits on
// the system overlap the deflating), one deflater per hardware thread deflates the batches
// it reads, in any order, and the writer (the caller) takes them back in order. The file
// data of the batches read and not yet taken stays under a fixed number of bytes, so
// memory doesn't grow with the folder or with its largest file.

#include <minizip/ioapi.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "clienttools/patch_pack_piece.h"

namespace velkarn {

class DeflatePipeline {
 public:
  DeflatePipeline(const std::vector<PackItem>& items, const zlib_filefunc64_def& functions);
  // Stops the reader and the deflaters where they are.
  ~DeflatePipeline();
  DeflatePipeline(const DeflatePipeline&) = delete;
  DeflatePipeline& operator=(const DeflatePipeline&) = delete;

  // The next batch in the order of the items, deflated; nullopt after the last.
  std::optional<PieceBatch> Take();

 private:
  struct Slot {
    PieceBatch batch;
    bool claimed = false;  // a deflater works on it
    bool deflated = false;
  };

  void Read(const zlib_filefunc64_def& functions);
  void Deflate();

  const std::vector<PackItem>& items_;
  std::size_t byteLimit_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::unique_ptr<Slot>> slots_;  // read and not yet taken, in order
  std::size_t bytesHeld_ = 0;                // the file data of those slots
  bool readingDone_ = false;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace velkarn
