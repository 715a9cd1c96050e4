#pragma once
// Work handed to the window thread from any thread. A message-only window of the window
// thread receives one posted message per batch; the message carries no pointer, the
// work waits in a queue guarded by a mutex. When the post fails (a full message queue)
// the work stays queued: the next hand-over posts again, and the event loops also run
// what they find waiting.

#include <deque>
#include <functional>
#include <mutex>

#include "platform/win32/win32_headers.h"

namespace velkarn::platform::win32 {

class WindowThreadTasks {
 public:
  // Made on the window thread.
  WindowThreadTasks();
  ~WindowThreadTasks();
  WindowThreadTasks(const WindowThreadTasks&) = delete;
  WindowThreadTasks& operator=(const WindowThreadTasks&) = delete;

  // Runs `work` at once on the window thread, else queues it for that thread.
  void Run(std::function<void()> work);
  // On the window thread: runs what is queued.
  void RunQueued();

 private:
  static LRESULT CALLBACK MessageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  DWORD threadId_;
  HWND window_ = nullptr;
  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
  bool posted_ = false;
};

}  // namespace velkarn::platform::win32
