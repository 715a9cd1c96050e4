#pragma once
// The two tools the console downloads on first use, the GM tool and the hot-update tool:
// where each program lives below the server root, which manifest entry carries its
// package, and the shared fetch that downloads and unpacks it with its lines in the notes
// box.

#include <functional>
#include <string>

#include "packages/download_job.h"
#include "operations/operation_host.h"
#include "operations/operation_result.h"
#include "settings/server_layout.h"

namespace velkarn {

struct ToolPackage {
  std::string program;       // the tool's program file
  std::string folder;        // created before its download
  int manifestEntry = 0;     // "[dowload<n>]" of the manifest
  std::string zipPath;       // the downloaded archive, deleted once unpacked
  std::string unpackTarget;  // where the archive is unpacked, with its trailing "\"
  std::string doneLine;      // the progress line after the download step
};

ToolPackage GmToolPackage(const ServerLayout& layout);
ToolPackage HotUpdateToolPackage(const ServerLayout& layout);

// What the tool operations need from their front end: the manifest and the two ways of
// starting a program.
struct ToolLinks {
  ServerLayout layout;
  std::string manifestAddress;
  std::string manifestPublicKey;
  // Starts a file through the shell with the verb "open" and no working directory.
  std::function<bool(const std::string& file)> shellOpen;
  // Starts a program by its full path in a normal window, without waiting for it.
  std::function<bool(const std::string& program)> startProgram;
};

// Pause 1000 ms, fetch the manifest, show the notes box with " 正在初始化设置...", download
// and unpack the tool's package when its program is missing (RunDownloadJob, then pause
// 1000 ms), add the tool's line, pause 2000 ms and hide the notes box. The result is the
// download's; done when nothing had to be downloaded.
OperationResult FetchToolPackage(const ToolPackage& tool, const ToolLinks& links, OperationHost& host);

}  // namespace velkarn
