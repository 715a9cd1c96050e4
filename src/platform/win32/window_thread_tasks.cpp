/*
 * Runs work on the window thread. A call made on that thread runs at once. Calls from other
 * threads queue the work under the mutex and post kRunQueuedWork to a message-only window made in
 * the constructor. posted_ keeps the posts to one per batch. RunQueued empties the queue whether
 * it is reached through that message or through the event loops.
 */
#include "platform/win32/window_thread_tasks.h"

#include "platform/win32/container_messages.h"
#include "platform/win32/window_class.h"

namespace velkarn::platform::win32 {
namespace {

constexpr wchar_t kMessageWindowClass[] = L"VelkarnWindowThreadTasks";
// Carries no data. The work is read from queue_.
constexpr UINT kRunQueuedWork = WM_APP + 3;

void RunGuarded(const std::function<void()>& work) {
  Guarded(0, [&]() -> LRESULT {
    if (work) work();
    return 0;
  });
}

}  // namespace

WindowThreadTasks::WindowThreadTasks() : threadId_(GetCurrentThreadId()) {
  static const ATOM registered = RegisterWindowClass(kMessageWindowClass, MessageWindowProc);
  if (!registered) return;
  window_ = CreateWindowExW(0, kMessageWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), this);
}

WindowThreadTasks::~WindowThreadTasks() {
  if (window_) DestroyWindow(window_);
}

void WindowThreadTasks::Run(std::function<void()> work) {
  // Work on the window thread runs at once and skips the queue.
  if (GetCurrentThreadId() == threadId_) {
    RunGuarded(work);
    return;
  }
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(work));
  // A post is sent only when none is pending. If it fails, posted_ stays false and the next call
  // tries again.
  if (!posted_ && window_) posted_ = PostMessageW(window_, kRunQueuedWork, 0, 0) != FALSE;
}

void WindowThreadTasks::RunQueued() {
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // The batch is swapped out under the lock and run outside it, so work may call Run again
    // without deadlock. Resetting posted_ lets new work post again.
    batch.swap(queue_);
    posted_ = false;
  }
  for (const auto& work : batch) RunGuarded(work);
}

LRESULT CALLBACK WindowThreadTasks::MessageWindowProc(HWND window, UINT message, WPARAM wParam,
                                                      LPARAM lParam) {
  auto* self = WindowObject<WindowThreadTasks>(window, message, lParam);
  if (message == kRunQueuedWork) {
    if (self) self->RunQueued();
    return 0;
  }
  // Clears the pointer so no message after destruction reaches this object.
  if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace velkarn::platform::win32
