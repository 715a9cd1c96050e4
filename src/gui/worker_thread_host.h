#pragma once
// An operation host for an operation that runs on a worker thread: every question, notice,
// line and progress value is handed to the window thread and done there by the host the
// windows use; questions and notices wait for the operator. Pauses sleep on the worker.
// Once Release() was called (the windows are going away), nothing more reaches them:
// questions answer no, notices and pauses return at once.

#include <condition_variable>
#include <memory>
#include <mutex>

#include "operations/operation_host.h"
#include "platform/window_system.h"

namespace velkarn {

class WorkerThreadHost final : public OperationHost {
 public:
  // `windowHost` is used on the window thread only.
  WorkerThreadHost(platform::WindowSystem& windows, OperationHost& windowHost);

  bool Ask(const Question& question) override;
  void Tell(const Notice& notice) override;
  void AppendProgressLine(std::string_view line) override;
  void SetProgress(int value, int maximum) override;
  void Pause(int milliseconds) override;
  void ShowNotes(bool visible) override;
  void SharedServerChanged(SharedServer server, bool running) override;
  void ReplaceProgressText(std::string_view text) override;
  // The window host shows the step window; the worker waits for it to close.
  bool RunInStepWindow(std::string_view caption, const Step& step) override;

  // Runs `work` on the window thread and waits until it has run (or the host was released).
  void RunOnWindowThreadAndWait(std::function<void()> work);

  // On the window thread: no more hand-overs; a waiting worker goes on at once.
  void Release();

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    OperationHost* windowHost = nullptr;
  };
  void Post(std::function<void(OperationHost&)> work);

  platform::WindowSystem& windows_;
  std::shared_ptr<Shared> shared_;
};

}  // namespace velkarn
