// Push buttons, check boxes and radio buttons: BUTTON windows whose BN_CLICKED comes back
// to the object. Radio buttons are plain (not auto) radios: their group is the group
// name within one container, which Windows' own WS_GROUP ordering can't express.

#include "platform/win32/controls.h"

namespace velkarn::platform::win32 {
namespace {

class ButtonControl final : public ControlOf<Button> {
 public:
  ButtonControl(Host& host, const ControlArgs& args) : ControlOf(host, args) {
    MakeWindow(WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, 0, args.text);
  }

  void Click() override {
    if (Reachable()) SendMessageW(handle_, BM_CLICK, 0, 0);
  }

  bool OnCommand(WORD code) override {
    if (code != BN_CLICKED) return false;
    if (!Quiet()) Notify(onClick);
    return true;
  }
};

// What check boxes and radio buttons share: the check state and the click message.
template <typename Interface>
class CheckableControl : public ControlOf<Interface> {
 public:
  using ControlOf<Interface>::ControlOf;

  bool Checked() const override {
    return this->handle_ && SendMessageW(this->handle_, BM_GETCHECK, 0, 0) == BST_CHECKED;
  }

  void SetChecked(bool checked) override {
    if (this->handle_) {
      SendMessageW(this->handle_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }

  void Click() override {
    if (this->Reachable()) SendMessageW(this->handle_, BM_CLICK, 0, 0);
  }
};

class CheckBoxControl final : public CheckableControl<CheckBox> {
 public:
  CheckBoxControl(Host& host, const CheckBoxArgs& args) : CheckableControl(host, args) {
    MakeWindow(WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, 0, args.text);
    SetChecked(args.checked);
  }

  bool OnCommand(WORD code) override {
    if (code != BN_CLICKED) return false;
    if (!Quiet()) Notify(onClick);
    return true;
  }
};

class RadioButtonControl final : public CheckableControl<RadioButton> {
 public:
  RadioButtonControl(Host& host, const RadioButtonArgs& args, std::vector<RadioButton*>& group)
      : CheckableControl(host, args), group_(group) {
    MakeWindow(WC_BUTTONW, BS_RADIOBUTTON | WS_TABSTOP, 0, args.text);
    SetChecked(args.checked);
    group_.push_back(this);
  }

  bool OnCommand(WORD code) override {
    if (code != BN_CLICKED) return false;
    for (RadioButton* member : group_) {
      if (member != this) member->SetChecked(false);
    }
    SetChecked(true);
    if (!Quiet()) Notify(onClick);
    return true;
  }

 private:
  std::vector<RadioButton*>& group_;
};

}  // namespace

std::unique_ptr<ControlCore> MakeButton(Host& host, const ControlArgs& args) {
  return std::make_unique<ButtonControl>(host, args);
}

std::unique_ptr<ControlCore> MakeCheckBox(Host& host, const CheckBoxArgs& args) {
  return std::make_unique<CheckBoxControl>(host, args);
}

std::unique_ptr<ControlCore> MakeRadioButton(Host& host, const RadioButtonArgs& args,
                                             std::vector<RadioButton*>& group) {
  return std::make_unique<RadioButtonControl>(host, args, group);
}

}  // namespace velkarn::platform::win32
