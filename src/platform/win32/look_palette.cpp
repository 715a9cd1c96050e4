/*
 * Supplies the colours and brushes of the two looks. Tinted uses fixed colours and brushes that
 * the palette creates and owns. Classic uses the system button-face and button-text colours and
 * the system's shared brush.
 */
#include "platform/win32/look_palette.h"

namespace velkarn::platform::win32 {
namespace {

constexpr COLORREF kTintedWindow = RGB(221, 229, 238);
constexpr COLORREF kTintedPage = RGB(236, 241, 247);
constexpr COLORREF kTintedText = RGB(24, 40, 66);

}  // namespace

// Both tinted brushes are made here, whatever the look, and they live as long as the palette.
LookPalette::LookPalette()
    : tintedWindow_(CreateSolidBrush(kTintedWindow)), tintedPage_(CreateSolidBrush(kTintedPage)) {}

Backdrop LookPalette::WindowBackdrop() const {
  if (look_ == Look::Tinted) return {kTintedWindow, tintedWindow_.get()};
  return {GetSysColor(COLOR_BTNFACE), GetSysColorBrush(COLOR_BTNFACE)};
}

Backdrop LookPalette::TintedPageBackdrop() const { return {kTintedPage, tintedPage_.get()}; }

COLORREF LookPalette::TextColor() const {
  return look_ == Look::Tinted ? kTintedText : GetSysColor(COLOR_BTNTEXT);
}

}  // namespace velkarn::platform::win32
