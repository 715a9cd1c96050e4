/*
 * Turns one download report into the window's status text, caption and bar position, and updates
 * the remaining-time estimate. The caller keeps that estimate between reports and passes each
 * report here in turn.
 */
#include "packages/download_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velkarn {

std::string TwoDecimalText(double value) {
  char text[64];
  // The value is rounded before printing and trailing zeros are trimmed afterwards. For example,
  // 1.5 prints "1.50" and becomes "1.5"; 2 goes "2.00", then "2.", then "2"; and -0.001 prints
  // "-0.00" and ends as "0".
  std::snprintf(text, sizeof text, "%.2f", std::round(value * 100.0) / 100.0);
  std::string shortest(text);
  shortest.erase(shortest.find_last_not_of('0') + 1);
  if (shortest.back() == '.') shortest.pop_back();
  return shortest == "-0" ? "0" : shortest;
}

DownloadProgressView ShowDownloadProgress(const DownloadProgress& report, RemainingTimeEstimate& estimate) {
  const double elapsedMs = static_cast<double>(std::max<std::int64_t>(report.elapsedMs, 1));
  // Speed in KB per second from this transfer's bytes. The elapsed time is raised to at least 1
  // ms, so there is never a division by zero. For example, 2048000 bytes in 1000 ms give 2000.
  const double speed = static_cast<double>(report.receivedInTransfer) * 1000.0 / 1024.0 / elapsedMs;
  constexpr double kMegabyte = 1048576.0;

  DownloadProgressView view;
  view.status = TwoDecimalText(static_cast<double>(report.received) / kMegabyte) + "MB/" +
                TwoDecimalText(static_cast<double>(report.total) / kMegabyte) + "MB  " + TwoDecimalText(speed) +
                "KB/秒";
  view.caption = "自动更新程序......所用时间:" + std::to_string(report.elapsedMs / 1000) + "秒 剩余：" +
                 std::to_string(estimate.seconds % 60) + "秒";
  if (speed > 0.0000001) {
    const double remainingBytes = static_cast<double>(std::max<std::int64_t>(report.total - report.received, 0));
    // For example, 1048576 bytes left at 512 KB/s give 2 s. A speed of about zero leaves the
    // previous estimate unchanged.
    estimate.seconds = static_cast<std::int64_t>(remainingBytes / 1024.0 / speed);
  }
  if (report.total > 0) {
    const std::int64_t position = report.received * 10000 / report.total;
    view.barPosition = static_cast<int>(std::clamp<std::int64_t>(position, 0, 10000));
  }
  return view;
}

}  // namespace velkarn
