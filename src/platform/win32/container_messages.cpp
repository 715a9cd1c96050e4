/*
 * Routes the child-control messages a container receives back to the child's ControlCore object,
 * found from the sending window's handle, and fills a container's client area with its backdrop
 * brush.
 */
#include "platform/win32/container_messages.h"

#include "platform/win32/control_core.h"

namespace velkarn::platform::win32 {

std::optional<LRESULT> ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      ControlCore* control = ControlCore::FromHandle(reinterpret_cast<HWND>(lParam));
      // A command the control doesn't claim, or one from a window without an object (a menu or
      // accelerator gives a null lParam), goes on to default handling.
      if (control && control->OnCommand(HIWORD(wParam))) return 0;
      return std::nullopt;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      ControlCore* control = header ? ControlCore::FromHandle(header->hwndFrom) : nullptr;
      if (!control) return std::nullopt;
      return control->OnNotify(*header);
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: {
      ControlCore* control = ControlCore::FromHandle(reinterpret_cast<HWND>(lParam));
      HBRUSH brush = control ? control->OnColor(message, reinterpret_cast<HDC>(wParam)) : nullptr;
      // A null brush means the control keeps the system's colours, so the message stays unhandled.
      if (!brush) return std::nullopt;
      return reinterpret_cast<LRESULT>(brush);
    }
    default:
      return std::nullopt;
  }
}

void PaintBackdrop(HWND window, HDC dc, const Backdrop& backdrop) {
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, backdrop.brush);
}

}  // namespace velkarn::platform::win32
