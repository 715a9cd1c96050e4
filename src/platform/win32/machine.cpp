/*
 * Reports this computer's name, converted from wide text, and the milliseconds since the system
 * started.
 */
#include "platform/machine.h"

#include "platform/wide_text.h"
#include "platform/win32/win32_headers.h"

namespace velkarn::platform {

std::string ThisComputerName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
  // A failed lookup gives an empty name rather than an error.
  if (!GetComputerNameW(name, &length)) return {};
  return FromWideText(std::wstring_view(name, length));
}

std::uint64_t MillisecondsSinceBoot() { return GetTickCount64(); }

}  // namespace velkarn::platform
