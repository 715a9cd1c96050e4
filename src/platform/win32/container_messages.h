#pragma once
// The messages every container window (top-level window, page, group box) handles the
// same way: child notifications go back to the child's own object, and the background is
// painted with the container's backdrop.

#include <optional>

#include "platform/win32/look_palette.h"
#include "platform/win32/win32_headers.h"

namespace velkarn::platform::win32 {

// The result when the message was a child's WM_COMMAND, WM_NOTIFY or WM_CTLCOLOR* and the
// child's object handled it; nullopt sends it on to the default handling.
std::optional<LRESULT> ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam);

// Handles WM_ERASEBKGND and WM_PRINTCLIENT's erase with the backdrop.
void PaintBackdrop(HWND window, HDC dc, const Backdrop& backdrop);

// Runs a window procedure's body so that no exception leaves it; a failed body gives
// `fallback`.
template <typename Body>
LRESULT Guarded(LRESULT fallback, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    OutputDebugStringW(L"Velkarn: an event handler failed; the event was dropped.\n");
    return fallback;
  }
}

}  // namespace velkarn::platform::win32
