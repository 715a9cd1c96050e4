/*
 * Converts between 96-DPI layout units and device pixels and finds the DPI to use: per window
 * where user32 exports GetDpiForWindow, else the screen's. Functions missing from older user32
 * builds are looked up once at run time into function-local statics, so the program still loads
 * where they are absent.
 */
#include "platform/win32/dpi.h"

#include "platform/win32/scoped_handles.h"

namespace velkarn::platform::win32 {

int DpiOfWindow(HWND window) {
  using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
  static const auto getDpiForWindow = reinterpret_cast<GetDpiForWindowFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpiForWindow && window) {
    const UINT dpi = getDpiForWindow(window);
    // A zero result, as for a window the call can't use, falls back to the screen DPI.
    if (dpi > 0) return static_cast<int>(dpi);
  }
  return ScreenDpi();
}

int ScreenDpi() {
  const WindowDc screen(nullptr);
  // A null window gives the whole screen's device context, and LOGPIXELSY is its vertical DPI,
  // e.g. 144 at 150% scaling.
  const int dpi = screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSY) : kBaseDpi;
  return dpi > 0 ? dpi : kBaseDpi;
}

Rect UnscaledRect(const RECT& place, int dpi) {
  // Width and height are unscaled on their own rather than from the right and bottom edges; e.g.
  // at 144 DPI, left 15 and right 165 give x 10 and width 100.
  return Rect{ScaleFromDpi(place.left, dpi), ScaleFromDpi(place.top, dpi),
              ScaleFromDpi(place.right - place.left, dpi), ScaleFromDpi(place.bottom - place.top, dpi)};
}

SIZE FramedSize(HWND window, int clientWidth, int clientHeight, int dpi) {
  // The frame grows with the DPI; the function that knows it came with Windows 10 1607.
  using AdjustForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  static const auto adjustForDpi = reinterpret_cast<AdjustForDpiFunction>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto extendedStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  const BOOL hasMenu = GetMenu(window) != nullptr;
  RECT frame{0, 0, clientWidth, clientHeight};
  if (adjustForDpi) {
    // The window's own style, extended style and menu go in so the frame matches how it is drawn.
    adjustForDpi(&frame, style, hasMenu, extendedStyle, static_cast<UINT>(dpi));
  } else {
    AdjustWindowRectEx(&frame, style, hasMenu, extendedStyle);
  }
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

void PlaceWindow(HWND window, const RECT& place) {
  SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT ScaledRect(const Rect& bounds, int dpi) {
  const int left = ScaleToDpi(bounds.x, dpi);
  const int top = ScaleToDpi(bounds.y, dpi);
  // Right and bottom add the scaled size to the scaled origin, e.g. x 10 and width 100 at 120 DPI
  // give left 13 (12.5 rounded) and right 138.
  return RECT{left, top, left + ScaleToDpi(bounds.width, dpi),
              top + ScaleToDpi(bounds.height, dpi)};
}

}  // namespace velkarn::platform::win32
