#pragma once
// Window classes of our own: registering one, and the object behind each of its windows.

#include "platform/win32/win32_headers.h"

namespace velkarn::platform::win32 {

// Registers a class of this module; 0 when that fails. Cursor, icon and background may be
// null.
ATOM RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HCURSOR cursor = nullptr,
                         HICON icon = nullptr, HBRUSH background = nullptr);

// The object passed to CreateWindowEx for `window`: kept in the window's user data when
// WM_NCCREATE arrives and given back for every message from then on (null before).
template <typename Object>
Object* WindowObject(HWND window, UINT message, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  return reinterpret_cast<Object*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace velkarn::platform::win32
