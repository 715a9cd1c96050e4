// Test helper: closes another program's window the way Task Manager, a logoff or an
// automation tool does, with a WM_CLOSE *sent* to it (not posted).
//   send_close.exe [--yes] <caption>      (the caption may be in quotes)
// Waits up to 20 s for a visible top-level window with exactly that caption and sends it
// WM_CLOSE. With --yes it also answers Yes on the question box that the window shows
// while it handles the close. Exit code: 0 when the window handled the message, 1 when
// no such window appeared, 2 when the send failed or timed out, 3 when --yes found no box.

#include <windows.h>

#include <cwchar>
#include <string>

namespace {

constexpr DWORD kWaitMs = 20000;

struct Search {
  const wchar_t* caption;
  HWND found;
};

BOOL CALLBACK MatchCaption(HWND window, LPARAM data) {
  auto& search = *reinterpret_cast<Search*>(data);
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  if (IsWindowVisible(window) && std::wcscmp(text, search.caption) == 0) {
    search.found = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK MatchQuestionBox(HWND window, LPARAM data) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (IsWindowVisible(window) && std::wcscmp(name, L"#32770") == 0 && GetDlgItem(window, IDYES)) {
    *reinterpret_cast<HWND*>(data) = window;
    return FALSE;
  }
  return TRUE;
}

HWND WaitForCaption(const wchar_t* caption) {
  const ULONGLONG deadline = GetTickCount64() + kWaitMs;
  do {
    Search search{caption, nullptr};
    EnumWindows(MatchCaption, reinterpret_cast<LPARAM>(&search));
    if (search.found) return search.found;
    Sleep(50);
  } while (GetTickCount64() < deadline);
  return nullptr;
}

HWND WaitForQuestionBox(DWORD thread, HANDLE sender) {
  const ULONGLONG deadline = GetTickCount64() + kWaitMs;
  do {
    HWND box = nullptr;
    EnumThreadWindows(thread, MatchQuestionBox, reinterpret_cast<LPARAM>(&box));
    if (box) return box;
    if (WaitForSingleObject(sender, 50) == WAIT_OBJECT_0) return nullptr;
  } while (GetTickCount64() < deadline);
  return nullptr;
}

DWORD WINAPI SendClose(void* window) {
  DWORD_PTR result = 0;
  const LRESULT sent = SendMessageTimeoutW(static_cast<HWND>(window), WM_CLOSE, 0, 0,
                                           SMTO_NORMAL, 2 * kWaitMs, &result);
  return sent ? 0 : 2;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
  const wchar_t kYes[] = L"--yes ";
  const std::size_t yesLength = std::wcslen(kYes);
  const bool answerYes = std::wcsncmp(commandLine, kYes, yesLength) == 0;
  std::wstring caption = answerYes ? commandLine + yesLength : commandLine;
  // A shell that passes the caption as one argument puts it in quotes.
  if (caption.size() >= 2 && caption.front() == L'"' && caption.back() == L'"') {
    caption = caption.substr(1, caption.size() - 2);
  }

  HWND window = WaitForCaption(caption.c_str());
  if (!window) return 1;
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  HANDLE sender = CreateThread(nullptr, 0, SendClose, window, 0, nullptr);
  if (!sender) return 2;
  int outcome = 0;
  if (answerYes) {
    if (HWND box = WaitForQuestionBox(thread, sender)) {
      SendMessageW(GetDlgItem(box, IDYES), BM_CLICK, 0, 0);
    } else {
      outcome = 3;
    }
  }
  WaitForSingleObject(sender, INFINITE);
  DWORD sendOutcome = 2;
  GetExitCodeThread(sender, &sendOutcome);
  CloseHandle(sender);
  return outcome ? outcome : static_cast<int>(sendOutcome);
}
