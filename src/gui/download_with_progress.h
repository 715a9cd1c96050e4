#pragma once
// The update window's download: one address into one file on a worker thread, while the
// window thread keeps handling events and moves the window's bar.

#include <cstdint>
#include <optional>
#include <string>

#include "operations/operation_result.h"
#include "platform/window_system.h"

namespace velkarn {

// Clears the browser cookies, sets the bar's range to 0 … 1000 and its position to 0, and
// downloads `address` into `targetFile` on a worker thread (the package downloader's
// transfer, deploy/download_file.h). While it runs, the calling thread handles window
// events and shows received × 1000 / total on the bar when the server announced a total;
// without one the bar stays at 0. With `byteLimit` no more than that many bytes and one
// are read. Returns the download's result once the worker has ended.
OperationResult DownloadWithProgress(platform::WindowSystem& windows, const std::string& address,
                                     const std::string& targetFile, platform::ProgressBar& bar,
                                     std::optional<std::uint64_t> byteLimit = std::nullopt);

}  // namespace velkarn
