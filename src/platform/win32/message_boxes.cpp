/*
 * Shows Win32 message boxes in the console's forms and turns the button pressed into an answer for
 * that form. FormFlags and OwnerFlags build the MessageBoxW style, and ToAnswer maps the code it
 * returns. The timed box starts a thread timer and records its id with the box's title in a
 * per-thread list. When the timer fires, EndTimedBox finds this thread's enabled dialog window
 * with that exact caption and ends it with kTimedOutCode. The caller then returns nullopt instead
 * of an answer.
 */
#include "platform/win32/message_boxes.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/wide_text.h"

namespace velkarn::platform::win32 {
namespace {

// What EndDialog gives a box the timer ended; no button has this code.
constexpr int kTimedOutCode = 32000;

UINT FormFlags(MessageForm form) {
  switch (form) {
    case MessageForm::Plain: return MB_OK;
    case MessageForm::Error: return MB_OK | MB_ICONERROR;
    case MessageForm::Information: return MB_OK | MB_ICONINFORMATION;
    case MessageForm::YesNo: return MB_YESNO | MB_ICONQUESTION;
    case MessageForm::ErrorYesNo: return MB_YESNO | MB_ICONERROR;
    case MessageForm::OkCancel: return MB_OKCANCEL | MB_ICONQUESTION;
  }
  // A form value outside the switch falls back to a plain OK box.
  return MB_OK;
}

// Anything but an explicit yes or OK (a failed box, the close box) counts as the refusing
// answer of the form.
MessageAnswer ToAnswer(MessageForm form, int code) {
  switch (form) {
    case MessageForm::YesNo:
    case MessageForm::ErrorYesNo: return code == IDYES ? MessageAnswer::Yes : MessageAnswer::No;
    case MessageForm::OkCancel: return code == IDOK ? MessageAnswer::Ok : MessageAnswer::Cancel;
    default: return MessageAnswer::Ok;
  }
}

// Without an owner the box is task-modal: every window of the thread waits for it.
UINT OwnerFlags(HWND owner) { return owner ? 0 : MB_TASKMODAL; }

// Ties a running timer to the title of the box it will end. MessageBoxW hands back no window
// handle, so the caption is how the box is found.
struct TimedBox {
  UINT_PTR timer;
  std::wstring title;
};

// The timed boxes open on this thread, innermost last.
thread_local std::vector<TimedBox> timedBoxes;

struct BoxSearch {
  const std::wstring* title;
  HWND found;
};

// Skips every window that is not an enabled window of the system dialog class. It returns FALSE to
// stop the enumeration at the first one whose caption equals the title exactly.
BOOL CALLBACK FindMessageBox(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<BoxSearch*>(data);
  wchar_t className[16] = {};
  GetClassNameW(window, className, 16);
  if (std::wstring_view(className) != L"#32770" || !IsWindowEnabled(window)) return TRUE;
  const int length = GetWindowTextLengthW(window);
  // The buffer is one character longer for the terminator, then trimmed, so the comparison sees
  // only the caption.
  std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
  GetWindowTextW(window, caption.data(), length + 1);
  caption.resize(static_cast<std::size_t>(length));
  if (caption != *search.title) return TRUE;
  search.found = window;
  return FALSE;
}

void CALLBACK EndTimedBox(HWND, UINT, UINT_PTR timer, DWORD) {
  // The timer is killed at once, so it fires only once even if the box takes time to close.
  KillTimer(nullptr, timer);
  const auto box = std::find_if(timedBoxes.begin(), timedBoxes.end(),
                                [timer](const TimedBox& open) { return open.timer == timer; });
  // A timer whose box has already returned is no longer listed, and it ends nothing.
  if (box == timedBoxes.end()) return;
  BoxSearch search{&box->title, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), FindMessageBox, reinterpret_cast<LPARAM>(&search));
  if (search.found) EndDialog(search.found, kTimedOutCode);
}

}  // namespace

MessageAnswer ShowMessageBox(const MessageBoxArgs& args, HWND owner) {
  const std::wstring text = ToWideText(args.text);
  const std::wstring title = ToWideText(args.title.empty() ? kDefaultMessageTitle : std::string_view(args.title));
  const int code = MessageBoxW(owner, text.c_str(), title.c_str(),
                               FormFlags(args.form) | OwnerFlags(owner) | MB_SETFOREGROUND);
  return ToAnswer(args.form, code);
}

std::optional<MessageAnswer> ShowTimedMessageBox(const MessageBoxArgs& args, HWND owner, int timeoutMs) {
  const std::wstring wideText = ToWideText(args.text);
  std::wstring wideTitle = ToWideText(args.title.empty() ? kDefaultMessageTitle : std::string_view(args.title));
  // A time-out below USER_TIMER_MINIMUM, including zero or a negative value, is raised to that
  // minimum. If SetTimer fails, the box is still shown but waits for the user with no time-out.
  const UINT_PTR timer =
      SetTimer(nullptr, 0, static_cast<UINT>(std::max(timeoutMs, USER_TIMER_MINIMUM)), EndTimedBox);
  if (timer) timedBoxes.push_back({timer, wideTitle});
  const int code = MessageBoxW(owner, wideText.c_str(), wideTitle.c_str(),
                               FormFlags(args.form) | OwnerFlags(owner));
  if (timer) {
    // The timer is killed and unlisted whether the box timed out or was answered. This way a late
    // tick cannot end a later box that has the same title.
    KillTimer(nullptr, timer);
    std::erase_if(timedBoxes, [timer](const TimedBox& open) { return open.timer == timer; });
  }
  if (code == kTimedOutCode) return std::nullopt;
  return ToAnswer(args.form, code);
}

}  // namespace velkarn::platform::win32
