/*
 * Offers and applies a new program version. CheckForUpdate queries the update service and shows
 * either a failure or the offer in a box that times out; on OK it keeps the offer's metadata in
 * offer_ and opens the update window. That window's timer fires RunUpdate, which downloads the
 * file beside the program, checks its size and SHA-256 against offer_, starts it, moves the
 * running file away and ends the process. Each failure goes through GiveUp, which deletes the
 * download, records the failure and closes the window.
 */
#include "gui/self_update.h"

#include "operations/action_record_file.h"
#include "platform/crypto.h"
#include "platform/file_system.h"
#include "platform/processes.h"
#include "platform/system_error.h"
#include "platform/update_files.h"
#include "gui/download_with_progress.h"
#include "update/update_check.h"
#include "update/update_target.h"
#include "util/path_text.h"
#include "gui/timed_message_box.h"

namespace velkarn {
namespace {

// The offer's box: OK and Cancel with the question icon.
constexpr int kOfferTypeCode = 33;
constexpr int kOkAnswer = 0;
constexpr char kPromptTitle[] = "友情提醒";
constexpr char kTemporaryPrefix[] = "_@";
constexpr int kTimerPeriodMs = 1000;

std::string DirectoryOf(const std::string& path) {
  std::string directory = TextUpToLastSeparator(path);
  // The text up to the last separator ends with that separator, which pop_back drops.
  if (!directory.empty()) directory.pop_back();
  return directory;
}

bool MatchesOffer(const std::string& path, const UpdateMetadata& offer) {
  const auto digest = platform::Sha256OfFile(path);
  // A file that can't be hashed never matches.
  return digest && digest->size == offer.size && digest->sha256 == offer.sha256;
}

}  // namespace

SelfUpdate::SelfUpdate(SelfUpdateLinks links) : links_(std::move(links)) {}

SelfUpdate::~SelfUpdate() {
  if (window_ && window_->IsOpen()) window_->Close();
}

UpdateCheckOutcome SelfUpdate::CheckForUpdate(const std::string& serviceAddress, const std::string& publicKey) {
  const UpdateCheck check = QueryUpdateService(serviceAddress, publicKey, links_.runningVersion);
  // Being up to date shows nothing; any status other than an offer shows why in the timed box.
  if (check.status == UpdateCheckStatus::kUpToDate) return UpdateCheckOutcome::kNothingShown;
  if (check.status != UpdateCheckStatus::kOffer) {
    TimedMessageBox(links_.windows, UpdateCheckFailureText(check),
                    {.title = kPromptTitle, .owner = links_.owner, .timeoutMs = kUpdatePromptTimeoutMs});
    return UpdateCheckOutcome::kFailureShown;
  }
  const int answer = TimedMessageBox(links_.windows, UpdateOfferText(check.metadata.version),
                                     {.typeCode = kOfferTypeCode, .title = kPromptTitle, .owner = links_.owner,
                                      .timeoutMs = kUpdatePromptTimeoutMs});
  // Any answer but OK counts as declined, the timeout included.
  if (answer != kOkAnswer) return UpdateCheckOutcome::kDeclined;
  offer_ = check.metadata;
  OpenUpdateWindow();
  return UpdateCheckOutcome::kWindowOpened;
}

bool SelfUpdate::UpdateWindowOpen() const { return window_ && window_->IsOpen(); }

void SelfUpdate::OpenUpdateWindow() {
  // A second call while the window is open leaves the running update alone.
  if (UpdateWindowOpen()) return;
  window_ = links_.windows.MakeWindow({kUpdateWindowName, kUpdateWindowName, 380, 79, false, false}, links_.owner);
  bar_ = &window_->AddProgressBar({"进度条1", "", {10, 12, 344, 20}});
  bar_->SetRange(0, kUpdateBarMaximum);
  // The update decides when the window closes.
  window_->onCloseRequest = [] { return false; };
  window_->Show();
  // The timer lets the window show before the update's work starts.
  timerId_ = window_->StartTimer(kTimerPeriodMs, [this] { RunUpdate(); });
}

void SelfUpdate::RunUpdate() {
  // The timer is stopped first so that RunUpdate runs only once.
  window_->StopTimer(timerId_);
  links_.windows.ShowMessage({"发现新版本，即将开始更新", "", platform::MessageForm::Plain}, window_.get());

  const std::string programDirectory = DirectoryOf(links_.programPath);
  const std::string target = UpdateTargetFile(programDirectory, offer_.version);
  const OperationResult download = DownloadWithProgress(links_.windows, offer_.address, target, *bar_, offer_.size);
  if (!download.IsDone()) {
    GiveUp(target, "新版本下载失败，没有更新。\r\n" + DescribeResult(download));
    return;
  }
  if (!MatchesOffer(target, offer_)) {
    GiveUp(target, "下载的新版本与更新信息不符（大小或SHA-256校验值不对），已删除，没有更新。");
    return;
  }
  if (!platform::StartProgram(target, "", programDirectory, platform::ProgramWindow::Shown)) {
    GiveUp(target, "无法启动新版本，没有更新。\r\n" + target + "\r\n" +
                       platform::DescribeSystemError(platform::LastSystemError()));
    return;
  }
  // The new program runs; the old file makes way even when it can't be moved, as the
  // operator now works with the new one.
  platform::MoveFileAwayUntilRestart(links_.programPath, kTemporaryPrefix);
  // The update is applied once the new program runs: the console's only update step.
  RecordAction(RecordedActionKind::Update, "", OperationResult::Done());
  window_->Close();
  links_.endProgram();
}

void SelfUpdate::GiveUp(const std::string& targetFile, const std::string& reason) {
  // Only a file that exists is deleted, since a failed download may have left none.
  if (platform::QueryPathAttributes(targetFile)) platform::DeleteOneFile(targetFile);
  RecordAction(RecordedActionKind::Update, "", OperationResult::Failed(reason, "", ""));
  links_.windows.ShowMessage({reason, kUpdateFailureTitle, platform::MessageForm::Error}, window_.get());
  window_->Close();
}

}  // namespace velkarn
