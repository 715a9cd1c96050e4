#pragma once
// The package downloader's transfer: one GET of an address read in chunks of at most 10240
// bytes, with a progress report after every chunk, and written to a local file a few
// chunks at a time. The request
// looks like an old browser's (fixed agent and headers), as the package servers expect.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "packages/download_progress.h"
#include "operations/operation_result.h"
#include "platform/http_timeouts.h"

namespace velkarn {

// Called after every chunk; returns false to stop the transfer (the window was closed).
using DownloadProgressReceiver = std::function<bool(const DownloadProgress&)>;

inline constexpr std::size_t kDownloadChunkBytes = 10240;

// How slow a transfer may be before it counts as failed. A download has no deadline, as
// a large one takes long; a server that goes quiet is ended by the silence timeout, and
// one that trickles by the floor: fewer than `floorBytes` in a stretch of `floorWindow`.
struct DownloadPace {
  platform::HttpTimeouts timeouts;
  std::uint64_t floorBytes = 1024;
  std::chrono::milliseconds floorWindow{60000};
};

// Downloads `address` into `path` (GBK). Only an answer with status 200 is saved; its body
// is checked by the archive check, which decides. The bytes go to a temporary file beside
// `path` that replaces it at the end; an existing file of that name is deleted first, so a
// failed transfer leaves no file at all. With `byteLimit`, the transfer stops once more
// than that many bytes arrived: the file then holds limit + 1 bytes, which no check of
// that size accepts, and nothing beyond is read.
// Failed when no internet handle or response could be had, the answer's status is not
// 200 ("服务器上没有这个文件（HTTP 404）", nothing written), the file can't be written, a
// read fails, the transfer falls below the pace's floor, or the receiver stopped it.
OperationResult DownloadFile(const std::string& address, const std::string& path,
                             const DownloadProgressReceiver& receiver,
                             std::optional<std::uint64_t> byteLimit = std::nullopt,
                             const DownloadPace& pace = {});

// The request headers of a package download, lines separated by CR LF.
extern const char kPackageDownloadHeaders[];

}  // namespace velkarn
