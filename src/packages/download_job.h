#pragma once
// The download job: download one package archive, check it against the size and digest
// the signed manifest gives for it, extract it into a directory and delete it. And the
// extract job, which only extracts a local archive. Both report through an operation
// host: the status line as progress lines, the bar as a value out of 10000. Operations run
// them through RunDownloadJob and RunExtractJob, which ask their host for a step window.

#include <optional>
#include <string>

#include "packages/download_file.h"
#include "packages/manifest.h"
#include "operations/operation_host.h"
#include "operations/operation_result.h"

namespace velkarn {

struct DownloadJob {
  std::string address;    // as the manifest gives it; blanks at both ends are dropped
  std::string zipPath;    // the local archive, deleted at the end
  std::string directory;  // where the archive is extracted
  std::optional<ArchiveCheck> check;  // none: the archive can't be trusted and is not used
};

inline constexpr int kJobBarMaximum = 10000;
inline constexpr char kExtractingStatus[] = "正在解压...";
inline constexpr char kDownloadWindowCaption[] = "下载文件";
inline constexpr char kExtractWindowCaption[] = "解压文件";
inline constexpr char kJobAlreadyRunningText[] = "已有一个下载或解压任务正在进行，请等它完成后再试。";

struct DownloadJobResult {
  OperationResult result;  // done when the archive was checked and extracted
  // The download failed and the operator chose to fetch the file by hand (the program
  // then ends at once); nothing after the question was done.
  bool manualDownloadChosen = false;
};

// Download, check, extract, then wait 500 ms and delete the archive. A failed download asks
// "下载失败，是否手动下载！"; No goes on to the check, which a missing or broken archive
// fails. An archive that fails the check is deleted, not extracted, and the status says
// why. `onProgress` receives every chunk of the download.
DownloadJobResult DownloadAndExtract(const DownloadJob& job, OperationHost& host,
                                     const DownloadProgressReceiver& onProgress);

// Extracts the archive as the download job does, then waits 1500 ms. The archive stays.
OperationResult ExtractArchiveJob(const std::string& zipPath, const std::string& directory,
                                  OperationHost& host);

// The download job as an operation runs it: in the host's step window captioned "下载文件",
// each chunk's report going to that window's host (ShowTransfer). A manual download chosen
// ends the step with StepEnd::EndProgram. Refused with kJobAlreadyRunningText, nothing
// done, when the host's step window is taken.
DownloadJobResult RunDownloadJob(const DownloadJob& job, OperationHost& host);

// The extract job in the host's step window captioned "解压文件"; refused as above.
OperationResult RunExtractJob(const std::string& zipPath, const std::string& directory, OperationHost& host);

// Whether the file at `path` has the size and digest of `check`; the refusal says what
// differs.
OperationResult CheckArchive(const std::string& path, const std::optional<ArchiveCheck>& check);

}  // namespace velkarn
