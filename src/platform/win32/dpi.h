#pragma once
// Sizes handed to the window system are 96-DPI pixels; windows scale them by their own
// DPI, which on a per-monitor-aware process follows the monitor the window is on.

#include "platform/widgets.h"
#include "platform/win32/win32_headers.h"

namespace velkarn::platform::win32 {

inline constexpr int kBaseDpi = 96;

// A 96-DPI length at `dpi`, and back.
inline int ScaleToDpi(int length, int dpi) { return MulDiv(length, dpi, kBaseDpi); }
inline int ScaleFromDpi(int length, int dpi) { return MulDiv(length, kBaseDpi, dpi); }

// The screen's DPI (the system DPI); 96 when it can't be read.
int ScreenDpi();

// The DPI the window is drawn at: GetDpiForWindow where the system has it (Windows 10
// 1607 and later), else the screen's.
int DpiOfWindow(HWND window);

// `bounds` (96-DPI, relative to the parent's client area) as a RECT at `dpi`, and back.
RECT ScaledRect(const Rect& bounds, int dpi);
Rect UnscaledRect(const RECT& place, int dpi);

// The outer size of `window` when the area inside its frame is `clientWidth` ×
// `clientHeight` pixels: its caption, frame and menu bar as drawn at `dpi`.
SIZE FramedSize(HWND window, int clientWidth, int clientHeight, int dpi);

// Moves and sizes `window` to `place`, keeping its z-order and activation.
void PlaceWindow(HWND window, const RECT& place);

}  // namespace velkarn::platform::win32
