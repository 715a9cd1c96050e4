// Labels: static text with a colour and background of their own, drawn through the
// WM_CTLCOLORSTATIC that the container reflects to the label.

#include <optional>

#include "platform/win32/controls.h"
#include "platform/win32/scoped_handles.h"
#include "platform/win32/ui_resources.h"

namespace velkarn::platform::win32 {
namespace {

// Labels up to this height hold one line, centred vertically like the boxes beside them;
// taller ones wrap from the top.
constexpr int kSingleLineHeight = 32;

COLORREF ToColorRef(Color color) { return RGB(color.red, color.green, color.blue); }

class LabelControl final : public ControlOf<Label> {
 public:
  LabelControl(Host& host, const ControlArgs& args) : ControlOf(host, args) {
    DWORD style = SS_LEFT | SS_NOPREFIX;
    if (args.bounds.height <= kSingleLineHeight) style |= SS_CENTERIMAGE;
    MakeWindow(WC_STATICW, style, 0, args.text);
  }

  void SetTextColor(Color color) override {
    textColor_ = ToColorRef(color);
    Repaint();
  }

  void SetBackgroundColor(Color color) override {
    backgroundColor_ = ToColorRef(color);
    background_.reset(CreateSolidBrush(backgroundColor_));
    Repaint();
  }

  HBRUSH OnColor(UINT message, HDC dc) override {
    if (message != WM_CTLCOLORSTATIC) return nullptr;
    const Backdrop backdrop =
        background_ ? Backdrop{backgroundColor_, background_.get()} : host_.Background();
    SetBkColor(dc, backdrop.color);
    ::SetTextColor(dc, textColor_.value_or(host_.Ui().Palette().TextColor()));
    return backdrop.brush;
  }

 private:
  void Repaint() {
    if (handle_) InvalidateRect(handle_, nullptr, TRUE);
  }

  std::optional<COLORREF> textColor_;
  COLORREF backgroundColor_ = 0;
  UniqueBrush background_;
};

}  // namespace

std::unique_ptr<ControlCore> MakeLabel(Host& host, const ControlArgs& args) {
  return std::make_unique<LabelControl>(host, args);
}

}  // namespace velkarn::platform::win32
