#include "gui/download_window.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace velkarn {
namespace {

// One job at a time in the whole program, and one remaining-time estimate kept across
// downloads.
std::atomic<bool> jobRunning{false};
RemainingTimeEstimate remainingTime;

// What the window thread and the worker share. The controls are touched only on the
// window thread and only while the window is open; `closed` is set there when the modal
// loop has ended, for whatever reason.
struct JobWindowState {
  std::mutex mutex;
  std::condition_variable changed;
  bool closed = false;
  platform::Window* window = nullptr;
  platform::ProgressBar* bar = nullptr;
  platform::Label* status = nullptr;
  // The newest download report not yet shown: reports come faster than a window repaints,
  // so only the newest one waits for the window thread.
  std::optional<DownloadProgressView> pendingView;
};

// The worker's side of the window: everything it shows or asks is handed to the window
// thread. Questions and notices wait for the operator's answer; once the window is gone
// they answer no at once, and pauses end early.
class JobWindowHost final : public OperationHost {
 public:
  JobWindowHost(platform::WindowSystem& windows, std::shared_ptr<JobWindowState> state)
      : windows_(windows), state_(std::move(state)) {}

  bool Ask(const Question& question) override {
    const platform::MessageForm form = question.kind == QuestionKind::OkCancel ? platform::MessageForm::OkCancel
                                       : question.kind == QuestionKind::ErrorYesNo
                                           ? platform::MessageForm::ErrorYesNo
                                           : platform::MessageForm::YesNo;
    return WaitForWindow([this, question, form](JobWindowState& state) {
      const auto answer = windows_.ShowMessage({question.text, question.title, form}, state.window);
      return answer == platform::MessageAnswer::Yes || answer == platform::MessageAnswer::Ok;
    });
  }

  void Tell(const Notice& notice) override {
    const platform::MessageForm form = notice.kind == NoticeKind::Error ? platform::MessageForm::Error
                                       : notice.kind == NoticeKind::Information
                                           ? platform::MessageForm::Information
                                           : platform::MessageForm::Plain;
    WaitForWindow([this, notice, form](JobWindowState& state) {
      windows_.ShowMessage({notice.text, notice.title, form}, state.window);
      return true;
    });
  }

  void AppendProgressLine(std::string_view line) override {
    OnWindow([text = std::string(line)](JobWindowState& state) { state.status->SetText(text); });
  }

  void SetProgress(int value, int maximum) override {
    const int position = maximum > 0 ? static_cast<int>(std::int64_t{value} * kJobBarMaximum / maximum) : 0;
    OnWindow([position](JobWindowState& state) { state.bar->SetPosition(position); });
  }

  void Pause(int milliseconds) override {
    std::unique_lock lock(state_->mutex);
    state_->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return state_->closed; });
  }

  // Shows one download report; false once the window is gone, which stops the transfer.
  bool ShowTransfer(const DownloadProgress& report) override {
    DownloadProgressView view = ShowDownloadProgress(report, remainingTime);
    bool alreadyPosted = false;
    {
      std::lock_guard lock(state_->mutex);
      if (state_->closed) return false;
      alreadyPosted = state_->pendingView.has_value();
      state_->pendingView = std::move(view);
    }
    if (!alreadyPosted) {
      windows_.RunOnWindowThread([state = state_] {
        std::optional<DownloadProgressView> shown;
        {
          std::lock_guard lock(state->mutex);
          if (state->closed) return;
          shown.swap(state->pendingView);
        }
        state->status->SetText(shown->status);
        state->window->SetCaption(shown->caption);
        state->bar->SetPosition(shown->barPosition);
      });
    }
    return true;
  }

  // Closes the window: the job has ended.
  void CloseWindow() {
    OnWindow([](JobWindowState& state) { state.window->Close(); });
  }

 private:
  template <typename Show>
  void OnWindow(Show show) {
    windows_.RunOnWindowThread([state = state_, show = std::move(show)] {
      if (!IsOpen(*state)) return;
      show(*state);
    });
  }

  // Runs `act` on the window thread and waits for its answer; false when the window has
  // closed first.
  template <typename Act>
  bool WaitForWindow(Act act) {
    auto answer = std::make_shared<std::optional<bool>>();
    windows_.RunOnWindowThread([state = state_, answer, act = std::move(act)] {
      const bool value = IsOpen(*state) && act(*state);
      std::lock_guard lock(state->mutex);
      *answer = value;
      state->changed.notify_all();
    });
    std::unique_lock lock(state_->mutex);
    state_->changed.wait(lock, [&] { return answer->has_value() || state_->closed; });
    return answer->value_or(false);
  }

  static bool IsOpen(JobWindowState& state) {
    std::lock_guard lock(state.mutex);
    return !state.closed;
  }

  platform::WindowSystem& windows_;
  std::shared_ptr<JobWindowState> state_;
};

}  // namespace

// Makes the window, runs the step on a worker thread while the window is shown modally,
// and returns once the window has closed.
bool RunInJobWindow(const JobWindowLinks& links, std::string_view caption, const Step& step) {
  if (jobRunning.exchange(true)) {
    links.windows.ShowMessage({kJobAlreadyRunningText, "", platform::MessageForm::Error}, links.owner);
    return false;
  }
  auto window = links.windows.MakeWindow({"下载窗口", std::string(caption), 428, 83, false, false}, links.owner);
  auto state = std::make_shared<JobWindowState>();
  state->window = window.get();
  state->bar = &window->AddProgressBar({"进度条1", "", {8, 8, 404, 18}});
  state->bar->SetRange(0, kJobBarMaximum);
  window->AddLabel({"标签1", "当前状态：", {8, 32, 66, 18}});
  state->status = &window->AddLabel({"标签_下载速度", "", {74, 32, 338, 18}});
  // The step decides when the window closes.
  window->onCloseRequest = [] { return false; };

  JobWindowHost host(links.windows, state);
  StepEnd end = StepEnd::Done;
  std::thread worker([&] {
    end = step(host);
    host.CloseWindow();
  });
  links.windows.RunModal(*window);
  {
    std::lock_guard lock(state->mutex);
    state->closed = true;
  }
  state->changed.notify_all();
  worker.join();
  jobRunning = false;
  if (end == StepEnd::EndProgram && links.endProgram) links.endProgram();
  return true;
}

}  // namespace velkarn
