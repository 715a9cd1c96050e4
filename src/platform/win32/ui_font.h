#pragma once
// The one font of every control: "Microsoft YaHei" where the system has it (it draws
// Chinese on Chinese and non-Chinese Windows alike), else the system's message font.

#include "platform/win32/win32_headers.h"

namespace velkarn::platform::win32 {

// The font's description for a window drawn at `dpi`.
LOGFONTW ChooseUiFont(int dpi);

}  // namespace velkarn::platform::win32
