#pragma once
// The package downloader's transfer: one GET of an address read in chunks of at most 10240
// bytes, with a progress report after every chunk, and written to a local file a few
// chunks at a time. The request
// looks like an old browser's (fixed agent and headers), as the package servers expect.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "deploy/download_progress.h"
#include "operations/operation_result.h"

namespace velkarn {

// Called after every chunk; returns false to stop the transfer (the window was closed).
using DownloadProgressReceiver = std::function<bool(const DownloadProgress&)>;

inline constexpr std::size_t kDownloadChunkBytes = 10240;

// Downloads `address` into `path` (GBK). The status is not examined: whatever body arrives
// is saved, and the archive check decides. The bytes go to a temporary file beside `path`
// that replaces it at the end; an existing file of that name is deleted first, so a failed
// transfer leaves no file at all. With `byteLimit`, the transfer stops once more than that
// many bytes arrived: the file then holds limit + 1 bytes, which no check of that size
// accepts, and nothing beyond is read.
// Failed when no internet handle or response could be had, the file can't be written, a
// read fails, or the receiver stopped the transfer.
OperationResult DownloadFile(const std::string& address, const std::string& path,
                             const DownloadProgressReceiver& receiver,
                             std::optional<std::uint64_t> byteLimit = std::nullopt);

// The request headers of a package download, lines separated by CR LF.
extern const char kPackageDownloadHeaders[];

}  // namespace velkarn
