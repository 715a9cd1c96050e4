// Drop-down combo boxes (CBS_DROPDOWN): an item chosen from the list comes as
// CBN_SELCHANGE, text typed into the edit field as CBN_EDITCHANGE.

#include "platform/wide_text.h"
#include "platform/win32/controls.h"

namespace velkarn::platform::win32 {
namespace {

// The height of the opened list, beyond the box itself.
constexpr int kListHeight = 200;

class ComboBoxControl final : public ControlOf<ComboBox> {
 public:
  ComboBoxControl(Host& host, const ControlArgs& args) : ControlOf(host, args) {
    MakeWindow(WC_COMBOBOXW, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP, 0,
               args.text);
  }

  void ClearItems() override {
    if (!handle_) return;
    QuietScope quiet(*this);
    // CB_RESETCONTENT empties the edit field too; the text stays what it was.
    const std::string text = Text();
    SendMessageW(handle_, CB_RESETCONTENT, 0, 0);
    SetWindowTextGbk(handle_, text);
    chosen_ = false;
  }

  // A set text is not a chosen item, even when it reads the same.
  void SetText(std::string_view text) override {
    WriteText(text);
    chosen_ = false;
  }

  void AddItem(std::string_view text) override {
    if (!handle_) return;
    QuietScope quiet(*this);
    SendMessageW(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWideText(text).c_str()));
  }

  std::vector<std::string> Items() const override {
    std::vector<std::string> items;
    const int count = handle_ ? static_cast<int>(SendMessageW(handle_, CB_GETCOUNT, 0, 0)) : 0;
    for (int index = 0; index < count; ++index) items.push_back(ItemText(index));
    return items;
  }

  int SelectedIndex() const override {
    if (!handle_ || !chosen_) return -1;
    const int index = static_cast<int>(SendMessageW(handle_, CB_GETCURSEL, 0, 0));
    if (index < 0 || ItemText(index) != Text()) return -1;
    return index;
  }

  void ChooseItem(int index) override {
    if (!Reachable() || index < 0 || index >= static_cast<int>(SendMessageW(handle_, CB_GETCOUNT, 0, 0))) {
      return;
    }
    // What the list does when the operator picks an item: select it, then tell the parent.
    SendMessageW(handle_, CB_SETCURSEL, index, 0);
    SendMessageW(GetParent(handle_), WM_COMMAND,
                 MAKEWPARAM(GetDlgCtrlID(handle_), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(handle_));
  }

  void TypeText(std::string_view text) override {
    if (!Reachable()) return;
    // Typed into the edit field, whose EN_CHANGE the combo box turns into CBN_EDITCHANGE.
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(handle_, &info) || !info.hwndItem) return;
    SendMessageW(info.hwndItem, EM_SETSEL, 0, -1);
    SendMessageW(info.hwndItem, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(ToWideText(text).c_str()));
  }

  bool OnCommand(WORD code) override {
    if (code == CBN_SELCHANGE) {
      const int index = static_cast<int>(SendMessageW(handle_, CB_GETCURSEL, 0, 0));
      if (index < 0) return true;
      // The edit field takes the item's text only after this notification; give it now
      // so the handler reads the chosen text.
      {
        QuietScope quiet(*this);
        SetWindowTextGbk(handle_, ItemText(index));
      }
      chosen_ = true;
      if (!Quiet()) Notify(onChoose, index);
      return true;
    }
    if (code == CBN_EDITCHANGE) {
      chosen_ = false;
      if (!Quiet()) Notify(onEdit);
      return true;
    }
    return false;
  }

 protected:
  RECT Placement() const override {
    RECT place = ControlCore::Placement();
    place.bottom += Scaled(kListHeight);
    return place;
  }

 private:
  std::string ItemText(int index) const {
    const LRESULT length = SendMessageW(handle_, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR || length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(handle_, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    return FromWideText(text);
  }

  // The text is the item last chosen from the list (not typed or set since).
  bool chosen_ = false;
};

}  // namespace

std::unique_ptr<ControlCore> MakeComboBox(Host& host, const ControlArgs& args) {
  return std::make_unique<ComboBoxControl>(host, args);
}

}  // namespace velkarn::platform::win32
