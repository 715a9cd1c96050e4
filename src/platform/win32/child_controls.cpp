/*
 * Implements ChildControls by passing each Add call to the matching Make function with this
 * container's host, keeping the returned core in controls_ and returning its interface face. Radio
 * buttons also get the vector kept for their group name, so that buttons given one name in this
 * container clear each other. Find, ApplyDpi and Detach walk the kept controls in the order they
 * were made.
 */
#include "platform/win32/child_controls.h"

#include "platform/win32/controls.h"

namespace velkarn::platform::win32 {

Label& ChildControls::AddLabel(const ControlArgs& args) {
  return Keep<Label>(MakeLabel(host_, args));
}
Button& ChildControls::AddButton(const ControlArgs& args) {
  return Keep<Button>(MakeButton(host_, args));
}
CheckBox& ChildControls::AddCheckBox(const CheckBoxArgs& args) {
  return Keep<CheckBox>(MakeCheckBox(host_, args));
}
RadioButton& ChildControls::AddRadioButton(const RadioButtonArgs& args) {
  // operator[] creates an empty group the first time a name is seen, an empty name included; the
  // radio control keeps a reference to that vector, which stays valid because std::map never moves
  // its elements on insert.
  return Keep<RadioButton>(MakeRadioButton(host_, args, radioGroups_[args.group]));
}
TextBox& ChildControls::AddTextBox(const TextBoxArgs& args) {
  return Keep<TextBox>(MakeTextBox(host_, args));
}
IpAddressBox& ChildControls::AddIpAddressBox(const ControlArgs& args) {
  return Keep<IpAddressBox>(MakeIpAddressBox(host_, args));
}
ComboBox& ChildControls::AddComboBox(const ControlArgs& args) {
  return Keep<ComboBox>(MakeComboBox(host_, args));
}
ProgressBar& ChildControls::AddProgressBar(const ControlArgs& args) {
  return Keep<ProgressBar>(MakeProgressBar(host_, args));
}
PictureBox& ChildControls::AddPictureBox(const ControlArgs& args) {
  return Keep<PictureBox>(MakePictureBox(host_, args));
}
ListView& ChildControls::AddListView(const ListViewArgs& args) {
  return Keep<ListView>(MakeListView(host_, args));
}
Grid& ChildControls::AddGrid(const GridArgs& args) { return Keep<Grid>(MakeGrid(host_, args)); }
WebBrowser& ChildControls::AddWebBrowser(const ControlArgs& args) {
  return Keep<WebBrowser>(MakeWebBrowser(host_, args));
}
GroupBox& ChildControls::AddGroupBox(const ControlArgs& args) {
  return Keep<GroupBox>(MakeGroupBox(host_, args));
}
PageControl& ChildControls::AddPageControl(const PageControlArgs& args) {
  return Keep<PageControl>(MakePageControl(host_, args));
}

// Each control's own name is checked before its descendants, so for an earlier group box holding
// "按钮1" and a later button also named "按钮1", the one inside the group box is returned.
Control* ChildControls::Find(std::string_view name) {
  for (auto& control : controls_) {
    if (control->ControlName() == name) return &control->Face();
    // Any non-null result from FindDescendant ends the search; nullptr moves on to the next
    // control.
    if (Control* inner = control->FindDescendant(name)) return inner;
  }
  // Reached when nothing matched, and at once for a container with no controls.
  return nullptr;
}

void ChildControls::ApplyDpi() {
  for (auto& control : controls_) control->ApplyDpi();
}

void ChildControls::Detach() {
  for (auto& control : controls_) control->Detach();
}

}  // namespace velkarn::platform::win32
