/*
 * Downloads, checks and extracts package archives, in a step window of their own when the front
 * end has one. RunDownloadJob runs DownloadAndExtract there: it downloads with the transfer capped
 * at the check's size, verifies size and SHA-256 with CheckArchive, and extracts only an archive
 * that passes, through ExtractionProgress. Every path past the download deletes the archive.
 * RunExtractJob extracts an archive already on disk, without the check and without deleting it.
 */
#include "packages/download_job.h"

#include "packages/zip_extraction.h"
#include "operations/forwarding_host.h"
#include "platform/crypto.h"
#include "platform/file_system.h"
#include "util/gbk_text.h"

namespace velkarn {
namespace {

constexpr int kWaitBeforeDeleteMs = 500;
constexpr int kWaitAfterExtractMs = 1500;

// Passes an extraction's percentages on as the job's bar (percentage × 100) with the
// status "正在解压...", which is shown again after any other line.
class ExtractionProgress final : public ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;

  // Any other line hides the status, so the next bar update shows it again.
  void AppendProgressLine(std::string_view line) override {
    statusShown_ = false;
    Inner().AppendProgressLine(line);
  }
  void SetProgress(int value, int maximum) override {
    if (!statusShown_) {
      Inner().AppendProgressLine(kExtractingStatus);
      statusShown_ = true;
    }
    // The division is taken first: with maximum 100, a value v becomes v times kJobBarMaximum/100.
    // A maximum of 0 or less gives an empty bar.
    Inner().SetProgress(maximum > 0 ? value * (kJobBarMaximum / maximum) : 0, kJobBarMaximum);
  }

 private:
  bool statusShown_ = false;
};

OperationResult Extract(const std::string& zipPath, const std::string& directory, OperationHost& host) {
  ExtractionProgress progress(host);
  // Shows the status line and an empty bar before the extraction reports anything.
  progress.SetProgress(0, 100);
  return ExtractZipArchive(zipPath, directory, progress).result;
}

}  // namespace

// Size is compared before the digest. A body cut one byte past the limit therefore fails with the
// size message, which names both sizes.
OperationResult CheckArchive(const std::string& path, const std::optional<ArchiveCheck>& check) {
  if (!check) return OperationResult::Refused("软件包清单没有给出该文件的校验值，文件不可用");
  const auto digest = platform::Sha256OfFile(path);
  if (!digest) return OperationResult::Refused("下载的文件不存在或无法读取");
  if (digest->size != check->size) {
    return OperationResult::Refused("下载的文件大小不符（应为" + std::to_string(check->size) + "字节，收到" +
                                    std::to_string(digest->size) + "字节）");
  }
  if (digest->sha256 != check->sha256) return OperationResult::Refused("下载的文件校验值不符，文件可能被改动过");
  return OperationResult::Done();
}

DownloadJobResult DownloadAndExtract(const DownloadJob& job, OperationHost& host,
                                     const DownloadProgressReceiver& onProgress) {
  // Blanks around the address are trimmed before it is requested.
  const std::string address(TrimBlanks(job.address));
  // The check's size bounds the transfer: a longer body is cut one byte past it.
  const std::optional<std::uint64_t> limit =
      job.check ? std::optional<std::uint64_t>(job.check->size) : std::nullopt;
  const OperationResult download = DownloadFile(address, job.zipPath, onProgress, limit);
  // When the operator declines manual download, the job goes on to the check, which refuses a
  // missing or wrong file.
  if (!download.IsDone() &&
      host.Ask({"下载失败，是否手动下载！", "下载远程文件失败！", QuestionKind::ErrorYesNo})) {
    // manualDownloadChosen is set, which ends the step with EndProgram, and the archive is left as
    // it is.
    return {download, true};
  }

  DownloadJobResult outcome;
  outcome.result = CheckArchive(job.zipPath, job.check);
  if (outcome.result.IsDone()) {
    outcome.result = Extract(job.zipPath, job.directory, host);
  } else {
    // A refused archive is deleted at once, so it is never extracted.
    platform::DeleteOneFile(job.zipPath);
    host.AppendProgressLine(outcome.result.reason + "，已删除，未解压。");
  }
  host.Pause(kWaitBeforeDeleteMs);
  // Removes whatever is left, the extracted archive included; the query skips a deletion already
  // done.
  if (platform::QueryPathAttributes(job.zipPath)) platform::DeleteOneFile(job.zipPath);
  return outcome;
}

OperationResult ExtractArchiveJob(const std::string& zipPath, const std::string& directory,
                                  OperationHost& host) {
  const OperationResult result = Extract(zipPath, directory, host);
  host.Pause(kWaitAfterExtractMs);
  return result;
}

DownloadJobResult RunDownloadJob(const DownloadJob& job, OperationHost& host) {
  DownloadJobResult outcome;
  // The result is captured by reference, because the step may run inside the window's own loop.
  const bool ran = host.RunInStepWindow(kDownloadWindowCaption, [&job, &outcome](OperationHost& window) {
    outcome = DownloadAndExtract(job, window, [&window](const DownloadProgress& report) {
      return window.ShowTransfer(report);
    });
    return outcome.manualDownloadChosen ? StepEnd::EndProgram : StepEnd::Done;
  });
  // False means another step window is open, so nothing ran and the job counts as refused.
  if (!ran) return {OperationResult::Refused(kJobAlreadyRunningText)};
  return outcome;
}

OperationResult RunExtractJob(const std::string& zipPath, const std::string& directory, OperationHost& host) {
  OperationResult result = OperationResult::Done();
  const bool ran = host.RunInStepWindow(kExtractWindowCaption, [&](OperationHost& window) {
    result = ExtractArchiveJob(zipPath, directory, window);
    return StepEnd::Done;
  });
  // As with downloads, a step window already open means the extraction never ran.
  return ran ? result : OperationResult::Refused(kJobAlreadyRunningText);
}

}  // namespace velkarn
