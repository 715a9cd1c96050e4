/*
 * Runs the window thread's message loops. Each message goes through IsDialogMessageW of its
 * top-level window when that window is one of ours; any other message is translated and
 * dispatched.
 */
#include "platform/win32/message_loop.h"

#include "platform/win32/window_impl.h"

namespace velkarn::platform::win32 {
namespace {

void Dispatch(MSG& message) {
  const HWND root = message.hwnd ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
  if (root && WindowImpl::IsOwnWindow(root) && IsDialogMessageW(root, &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

void RunMessagesWhile(const std::function<bool()>& keepRunning,
                      const std::function<void()>& afterEach) {
  MSG message;
  while (keepRunning()) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // -1 is a GetMessageW failure; the loop returns rather than spin on it.
    if (got == -1) return;
    if (got == 0) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    Dispatch(message);
    afterEach();
  }
}

void RunMessagesFor(int milliseconds, const std::function<void()>& afterEach) {
  // A zero or negative duration makes the deadline now: the messages already queued are handled
  // once, then the loop returns.
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(milliseconds > 0 ? milliseconds : 0);
  MSG message;
  for (;;) {
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));
        return;
      }
      Dispatch(message);
      afterEach();
    }
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return;
    // Sleeps until input arrives or the deadline passes. MWMO_INPUTAVAILABLE also wakes it for
    // input that is already queued but was not removed.
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
}

void WakeMessageLoop() { PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0); }

}  // namespace velkarn::platform::win32
