/*
 * Fills a WNDCLASSEXW for the current module, setting only procedure, cursor, icon, background and
 * name, and registers it. Style, extra bytes and menu stay zero.
 */
#include "platform/win32/window_class.h"

namespace velkarn::platform::win32 {

ATOM RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HCURSOR cursor, HICON icon,
                         HBRUSH background) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = cursor;
  windowClass.hIcon = icon;
  windowClass.hbrBackground = background;
  windowClass.lpszClassName = name;
  return RegisterClassExW(&windowClass);
}

}  // namespace velkarn::platform::win32
