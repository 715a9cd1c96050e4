/*
 * Captures the calling thread's last Win32 error with the system's message for it, and formats the
 * pair for display.
 */
#include "platform/system_error.h"

#include "platform/wide_text.h"
#include "platform/win32/win32_headers.h"

namespace velkarn::platform {

// Must run before any other call can change the thread's last error; ERROR_SUCCESS gives an empty
// SystemError.
SystemError LastSystemError() {
  const DWORD code = GetLastError();
  if (code == ERROR_SUCCESS) return {};
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring words(buffer ? buffer : L"", length);
  if (buffer) LocalFree(buffer);
  // System messages end with a line break, which is stripped here.
  while (!words.empty() && (words.back() == L'\r' || words.back() == L'\n' || words.back() == L' ')) {
    words.pop_back();
  }
  return SystemError{code, FromWideText(words)};
}

std::string DescribeSystemError(const SystemError& error) {
  if (error.code == 0) return {};
  const std::string code = "(" + std::to_string(error.code) + ")";
  // Code 5 with the text "Access is denied." gives "Access is denied. (5)"; without text, only
  // "(5)".
  return error.text.empty() ? code : error.text + " " + code;
}

}  // namespace velkarn::platform
