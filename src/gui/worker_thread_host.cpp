/*
 * Hands each call of a worker-thread operation to the window thread through the window system.
 * Calls whose result is needed block the worker on a condition variable until the window thread
 * reports back. The mutex, condition variable, released flag and window host sit in a shared block
 * that every posted task also holds, so tasks still queued after this host is gone find that block
 * intact. Release sets the flag that stops later tasks and wakes any waiting worker.
 */
#include "gui/worker_thread_host.h"

#include <chrono>
#include <optional>
#include <string>

namespace velkarn {

WorkerThreadHost::WorkerThreadHost(platform::WindowSystem& windows, OperationHost& windowHost)
    : windows_(windows), shared_(std::make_shared<Shared>()) {
  shared_->windowHost = &windowHost;
}

void WorkerThreadHost::Post(std::function<void(OperationHost&)> work) {
  windows_.RunOnWindowThread([shared = shared_, work = std::move(work)] {
    OperationHost* host = nullptr;
    {
      std::lock_guard lock(shared->mutex);
      // The flag is read when the task runs on the window thread, not when it was posted, so tasks
      // queued before Release are skipped as well.
      if (!shared->released) host = shared->windowHost;
    }
    if (host) work(*host);
  });
}

void WorkerThreadHost::RunOnWindowThreadAndWait(std::function<void()> work) {
  auto done = std::make_shared<bool>(false);
  // The flag is shared with the task because, after a release, this call can return before the
  // task would have run.
  Post([shared = shared_, done, work = std::move(work)](OperationHost&) {
    work();
    // The flag is set and notified under the lock, so the worker cannot test the flag and start
    // waiting between the two steps.
    std::lock_guard lock(shared->mutex);
    *done = true;
    shared->changed.notify_all();
  });
  std::unique_lock lock(shared_->mutex);
  // The wait also ends on release, because a skipped task would never set the flag.
  shared_->changed.wait(lock, [&] { return *done || shared_->released; });
}

bool WorkerThreadHost::Ask(const Question& question) {
  // Stays false when the task was skipped after a release, so a released host answers no.
  bool agreed = false;
  RunOnWindowThreadAndWait([&] { agreed = shared_->windowHost->Ask(question); });
  return agreed;
}

void WorkerThreadHost::Tell(const Notice& notice) {
  RunOnWindowThreadAndWait([&] { shared_->windowHost->Tell(notice); });
}

void WorkerThreadHost::AppendProgressLine(std::string_view line) {
  Post([text = std::string(line)](OperationHost& host) { host.AppendProgressLine(text); });
}

void WorkerThreadHost::SetProgress(int value, int maximum) {
  Post([value, maximum](OperationHost& host) { host.SetProgress(value, maximum); });
}

void WorkerThreadHost::ShowNotes(bool visible) {
  Post([visible](OperationHost& host) { host.ShowNotes(visible); });
}

void WorkerThreadHost::SharedServerChanged(SharedServer server, bool running) {
  Post([server, running](OperationHost& host) { host.SharedServerChanged(server, running); });
}

void WorkerThreadHost::ReplaceProgressText(std::string_view text) {
  Post([text = std::string(text)](OperationHost& host) { host.ReplaceProgressText(text); });
}

bool WorkerThreadHost::RunInStepWindow(std::string_view caption, const Step& step) {
  bool ran = false;
  RunOnWindowThreadAndWait([&] { ran = shared_->windowHost->RunInStepWindow(caption, step); });
  return ran;
}

void WorkerThreadHost::Pause(int milliseconds) {
  std::unique_lock lock(shared_->mutex);
  // Only a release ends the sleep early; wake-ups from finished hand-overs recheck the predicate
  // and go back to waiting.
  shared_->changed.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return shared_->released; });
}

void WorkerThreadHost::Release() {
  {
    std::lock_guard lock(shared_->mutex);
    shared_->released = true;
  }
  // Waiters read the flag under the lock, so notifying after unlocking loses no wake-up.
  shared_->changed.notify_all();
}

}  // namespace velkarn
