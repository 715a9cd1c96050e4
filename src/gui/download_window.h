#pragma once
// The download window and the extract window: small modal windows (428 × 83) that run one
// job on a worker thread while they stay responsive, showing a bar ("进度条1", 0 to 10000),
// "当前状态：" and a status line ("标签_下载速度"). The download window rewrites its caption
// with the elapsed and remaining time. One job runs at a time in the whole program.

#include <functional>
#include <string>

#include "packages/download_job.h"
#include "platform/window_system.h"

namespace velkarn {

struct JobWindowLinks {
  platform::WindowSystem& windows;
  platform::Window* owner = nullptr;
  // Ends the whole program at once: the operator chose to download a file by hand.
  std::function<void()> endProgram;
};

inline constexpr char kDownloadWindowCaption[] = "下载文件";
inline constexpr char kExtractWindowCaption[] = "解压文件";
inline constexpr char kJobAlreadyRunningText[] = "已有一个下载或解压任务正在进行，请等它完成后再试。";

// Shows the download window until the job has ended: download, check, extract, delete the
// archive. Returns when the window has closed; the result says what became of the archive.
// A second job while one runs is refused with a box and nothing is done.
DownloadJobResult RunDownloadJob(const JobWindowLinks& links, const DownloadJob& job);

// Shows the extract window until the archive has been extracted (the archive stays).
OperationResult RunExtractJob(const JobWindowLinks& links, const std::string& zipPath,
                              const std::string& directory);

}  // namespace velkarn
