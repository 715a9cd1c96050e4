#pragma once
// The step window of the download and extract jobs: a small modal window (428 × 83) that
// runs one step on a worker thread while it stays responsive, showing a bar ("进度条1", 0
// to 10000), "当前状态：" and a status line ("标签_下载速度"). A transfer's reports rewrite
// the caption with the elapsed and remaining time. One step runs at a time in the whole
// program. WindowOperationHost::RunInStepWindow shows it.

#include <functional>
#include <string_view>

#include "packages/download_job.h"
#include "platform/window_system.h"

namespace velkarn {

struct JobWindowLinks {
  platform::WindowSystem& windows;
  platform::Window* owner = nullptr;
  // Ends the whole program at once: the operator chose to download a file by hand.
  std::function<void()> endProgram;
};

// Shows the window captioned `caption` until `step` has ended on its worker, then ends the
// program when the step says so. A second step while one runs is refused with a box
// (kJobAlreadyRunningText): false, and nothing is done.
bool RunInJobWindow(const JobWindowLinks& links, std::string_view caption, const Step& step);

}  // namespace velkarn
