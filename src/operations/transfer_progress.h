#pragma once
// One progress report of a transfer: the plain figures a download gives after every
// chunk, so that a front end can show them without knowing what is downloaded.

#include <cstdint>

namespace velkarn {

struct DownloadProgress {
  std::int64_t total = 0;       // announced length in bytes, 0 when none
  std::int64_t received = 0;    // bytes received so far
  std::int64_t elapsedMs = 10;  // since the transfer began, never 0
  std::int64_t receivedInTransfer = 0;
};

}  // namespace velkarn
