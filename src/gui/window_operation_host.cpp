/*
 * Turns each question and notice kind into a message-box form and shows it over the owner window.
 * Lines and replacement text go to the notes box and values go to the bar, and each is dropped
 * when that control was not given.
 */
#include "gui/window_operation_host.h"

#include <string>

#include "gui/download_window.h"
#include "platform/processes.h"

namespace velkarn {
namespace {

platform::MessageForm FormOf(NoticeKind kind) {
  switch (kind) {
    case NoticeKind::Error: return platform::MessageForm::Error;
    case NoticeKind::Information: return platform::MessageForm::Information;
    // Plain, and any value not listed, falls through to a box with no icon.
    case NoticeKind::Plain: break;
  }
  return platform::MessageForm::Plain;
}

platform::MessageForm FormOf(QuestionKind kind) {
  switch (kind) {
    case QuestionKind::OkCancel: return platform::MessageForm::OkCancel;
    case QuestionKind::ErrorYesNo: return platform::MessageForm::ErrorYesNo;
    // YesNo, and any unlisted kind, reaches the final return.
    case QuestionKind::YesNo: break;
  }
  return platform::MessageForm::YesNo;
}

}  // namespace

// The default end exits the process with code 0; a creator can assign another before the first
// step runs.
WindowOperationHost::WindowOperationHost(platform::WindowSystem& windows, platform::Window* owner,
                                         platform::TextBox* notes, platform::ProgressBar* bar)
    : endProgram([] { platform::EndThisProgramNow(0); }), windows_(windows), owner_(owner), notes_(notes), bar_(bar) {}

bool WindowOperationHost::Ask(const Question& question) {
  const auto answer = windows_.ShowMessage({question.text, question.title, FormOf(question.kind)}, owner_);
  // Only Yes and Ok count as agreement; No, Cancel and any other answer make the question return
  // false.
  return answer == platform::MessageAnswer::Yes || answer == platform::MessageAnswer::Ok;
}

void WindowOperationHost::Tell(const Notice& notice) {
  windows_.ShowMessage({notice.text, notice.title, FormOf(notice.kind)}, owner_);
}

void WindowOperationHost::AppendProgressLine(std::string_view line) {
  if (!notes_) return;
  std::string text(line);
  // Each line gets CRLF, so the multi-line box shows it on a line of its own.
  text += "\r\n";
  notes_->Append(text);
}

void WindowOperationHost::SetProgress(int value, int maximum) {
  if (!bar_) return;
  // The range is reset on every call, so the maximum may change between calls; for example, (30,
  // 200) shows the bar at 30 within 0..200.
  bar_->SetRange(0, maximum);
  bar_->SetPosition(value);
}

void WindowOperationHost::ReplaceProgressText(std::string_view text) {
  if (notes_) notes_->SetText(text);
}

bool WindowOperationHost::RunInStepWindow(std::string_view caption, const Step& step) {
  // The step window receives this host's endProgram, so a replaced end is the one it calls.
  return RunInJobWindow({windows_, owner_, endProgram}, caption, step);
}

}  // namespace velkarn
