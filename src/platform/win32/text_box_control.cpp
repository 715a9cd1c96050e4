// Single- and multi-line text boxes (EDIT). Typing replaces the selection the way a
// keyboard does (EM_REPLACESEL), which sends EN_CHANGE also for multi-line boxes, where
// WM_SETTEXT sends none.

#include "platform/wide_text.h"
#include "platform/win32/controls.h"

namespace velkarn::platform::win32 {
namespace {

DWORD TextBoxStyle(const TextBoxArgs& args) {
  DWORD style = WS_TABSTOP;
  if (args.multiline) {
    style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL;
  } else {
    style |= ES_AUTOHSCROLL;
  }
  if (args.password) style |= ES_PASSWORD;
  if (args.readOnly) style |= ES_READONLY;
  return style;
}

class TextBoxControl final : public ControlOf<TextBox> {
 public:
  TextBoxControl(Host& host, const TextBoxArgs& args) : ControlOf(host, args) {
    MakeWindow(WC_EDITW, TextBoxStyle(args), WS_EX_CLIENTEDGE, args.text);
    readOnly_ = args.readOnly;
    // Progress notes grow past the default limit of about 32 000 characters.
    if (handle_) SendMessageW(handle_, EM_SETLIMITTEXT, 0, 0);
  }

  void Append(std::string_view text) override {
    if (!handle_) return;
    QuietScope quiet(*this);
    const int end = GetWindowTextLengthW(handle_);
    SendMessageW(handle_, EM_SETSEL, end, end);
    SendMessageW(handle_, EM_REPLACESEL, FALSE,
                 reinterpret_cast<LPARAM>(ToWideText(text).c_str()));
    SendMessageW(handle_, EM_SCROLLCARET, 0, 0);
  }

  // The operator can't type into a read-only box.
  void TypeText(std::string_view text) override {
    if (!Reachable() || readOnly_) return;
    SendMessageW(handle_, EM_SETSEL, 0, -1);
    SendMessageW(handle_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(ToWideText(text).c_str()));
  }

  bool OnCommand(WORD code) override {
    if (code != EN_CHANGE) return false;
    if (!Quiet()) Notify(onChange);
    return true;
  }

 private:
  bool readOnly_ = false;
};

}  // namespace

std::unique_ptr<ControlCore> MakeTextBox(Host& host, const TextBoxArgs& args) {
  return std::make_unique<TextBoxControl>(host, args);
}

}  // namespace velkarn::platform::win32
