#include "gui/download_with_progress.h"

#include <atomic>
#include <thread>

#include "packages/download_file.h"
#include "platform/update_files.h"
#include "update/update_target.h"

namespace velkarn {
namespace {

// How often the window thread looks at the worker's progress.
constexpr int kBarRefreshMs = 50;

}  // namespace

OperationResult DownloadWithProgress(platform::WindowSystem& windows, const std::string& address,
                                     const std::string& targetFile, platform::ProgressBar& bar,
                                     std::optional<std::uint64_t> byteLimit) {
  platform::ClearBrowserCookies();
  bar.SetRange(0, kUpdateBarMaximum);
  bar.SetPosition(0);

  // The worker only publishes numbers; the bar is moved on the window thread.
  std::atomic<int> position{0};
  std::atomic<bool> ended{false};
  OperationResult result;
  std::thread worker([&] {
    result = DownloadFile(
        address, targetFile,
        [&position](const DownloadProgress& report) {
          position = UpdateBarPosition(report.received, report.total);
          return true;
        },
        byteLimit);
    ended = true;
  });
  while (!ended) {
    windows.Pause(kBarRefreshMs);
    bar.SetPosition(position);
  }
  worker.join();
  bar.SetPosition(position);
  return result;
}

}  // namespace velkarn
