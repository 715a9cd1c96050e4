#pragma once
// What the download window shows after each chunk: the status line with the amounts and
// the speed, the caption with the elapsed time and the remaining-time estimate, and the
// bar's position in 1/10000 of the announced total.

#include <cstdint>
#include <string>

#include "operations/transfer_progress.h"

namespace velkarn {

struct DownloadProgressView {
  std::string status;   // "标签_下载速度"
  std::string caption;  // the window's caption
  int barPosition = 0;  // 0 … 10000
};

// The remaining-time estimate in seconds, kept from one report to the next: the caption
// shows the one from the previous report. One exists per program, as one job runs at a
// time.
struct RemainingTimeEstimate {
  std::int64_t seconds = 0;
};

// Builds the view of one report and updates the estimate. With no announced total, or more
// received than announced, nothing remains: the estimate becomes 0 rather than negative,
// and the bar stays at 0 or stops at 10000.
DownloadProgressView ShowDownloadProgress(const DownloadProgress& report, RemainingTimeEstimate& estimate);

// A number rounded to 2 decimals in its shortest form: 1.5, 2, 0.25.
std::string TwoDecimalText(double value);

}  // namespace velkarn
