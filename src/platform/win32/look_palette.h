#pragma once
// The colours of the two looks. Classic leaves everything to the system; Tinted paints
// windows, pages, labels and group boxes in soft blue-greys of our own.

#include "platform/window_system.h"
#include "platform/win32/scoped_handles.h"
#include "platform/win32/win32_headers.h"

namespace velkarn::platform::win32 {

// What lies behind a control: the colour for its text background and the brush its
// container paints with. The brush is owned elsewhere.
struct Backdrop {
  COLORREF color = 0;
  HBRUSH brush = nullptr;
};

class LookPalette {
 public:
  LookPalette();

  Look Current() const { return look_; }
  void Select(Look look) { look_ = look; }

  Backdrop WindowBackdrop() const;
  // The tinted page colour; in the classic look pages match their tab body instead.
  Backdrop TintedPageBackdrop() const;
  COLORREF TextColor() const;

 private:
  Look look_ = Look::Classic;
  UniqueBrush tintedWindow_;
  UniqueBrush tintedPage_;
};

}  // namespace velkarn::platform::win32
