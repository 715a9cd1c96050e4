/*
 * Owns the controls of one container as ControlCore objects and gives out references to their
 * interface faces, which stay valid while the ChildControls lives because the vector holds
 * unique_ptrs and growing it never moves the controls themselves. ContainerOf<Base> makes a window
 * class a Container by forwarding each Container operation to one ChildControls member. Copying is
 * deleted: the radio controls hold references into radioGroups_, and callers hold references to
 * the faces.
 */
#pragma once
// The controls of one container, owned in the order they were made, with the radio
// groups among them.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/widgets.h"
#include "platform/win32/control_core.h"

namespace velkarn::platform::win32 {

class ChildControls {
 public:
  // The host is kept by reference and given to every control made here, so it must outlive this
  // object.
  explicit ChildControls(Host& host) : host_(host) {}
  ChildControls(const ChildControls&) = delete;
  ChildControls& operator=(const ChildControls&) = delete;

  Label& AddLabel(const ControlArgs& args);
  Button& AddButton(const ControlArgs& args);
  CheckBox& AddCheckBox(const CheckBoxArgs& args);
  RadioButton& AddRadioButton(const RadioButtonArgs& args);
  TextBox& AddTextBox(const TextBoxArgs& args);
  IpAddressBox& AddIpAddressBox(const ControlArgs& args);
  ComboBox& AddComboBox(const ControlArgs& args);
  ProgressBar& AddProgressBar(const ControlArgs& args);
  PictureBox& AddPictureBox(const ControlArgs& args);
  ListView& AddListView(const ListViewArgs& args);
  Grid& AddGrid(const GridArgs& args);
  WebBrowser& AddWebBrowser(const ControlArgs& args);
  GroupBox& AddGroupBox(const ControlArgs& args);
  PageControl& AddPageControl(const PageControlArgs& args);

  // Depth first, in the order the controls were made.
  Control* Find(std::string_view name);
  void ApplyDpi();
  void Detach();

 private:
  template <typename Face>
  Face& Keep(std::unique_ptr<ControlCore> control) {
    // The face is taken before the move, since `control` is empty afterwards; the static_cast
    // requires that the Make function built a core whose face really is a `Face`.
    Face& face = static_cast<Face&>(control->Face());
    controls_.push_back(std::move(control));
    return face;
  }

  Host& host_;
  std::vector<std::unique_ptr<ControlCore>> controls_;
  // Keyed by group name; the vectors hold non-owning pointers to radio controls owned by
  // controls_, and std::less<> allows lookup by string_view.
  std::map<std::string, std::vector<RadioButton*>, std::less<>> radioGroups_;
};

// Implements the Container operations of `Base` over a ChildControls.
template <typename Base>
class ContainerOf : public Base {
 public:
  Label& AddLabel(const ControlArgs& args) override { return children_.AddLabel(args); }
  Button& AddButton(const ControlArgs& args) override { return children_.AddButton(args); }
  CheckBox& AddCheckBox(const CheckBoxArgs& args) override { return children_.AddCheckBox(args); }
  RadioButton& AddRadioButton(const RadioButtonArgs& args) override {
    return children_.AddRadioButton(args);
  }
  TextBox& AddTextBox(const TextBoxArgs& args) override { return children_.AddTextBox(args); }
  IpAddressBox& AddIpAddressBox(const ControlArgs& args) override {
    return children_.AddIpAddressBox(args);
  }
  ComboBox& AddComboBox(const ControlArgs& args) override { return children_.AddComboBox(args); }
  ProgressBar& AddProgressBar(const ControlArgs& args) override {
    return children_.AddProgressBar(args);
  }
  PictureBox& AddPictureBox(const ControlArgs& args) override {
    return children_.AddPictureBox(args);
  }
  ListView& AddListView(const ListViewArgs& args) override { return children_.AddListView(args); }
  Grid& AddGrid(const GridArgs& args) override { return children_.AddGrid(args); }
  WebBrowser& AddWebBrowser(const ControlArgs& args) override {
    return children_.AddWebBrowser(args);
  }
  GroupBox& AddGroupBox(const ControlArgs& args) override { return children_.AddGroupBox(args); }
  PageControl& AddPageControl(const PageControlArgs& args) override {
    return children_.AddPageControl(args);
  }
  // Container::Find<T> casts this result with dynamic_cast, so a control of the name but of
  // another type gives nullptr.
  Control* FindControl(std::string_view name) override { return children_.Find(name); }

 protected:
  // `childHost` is the derived object itself, passed by pointer so that the call can't
  // be taken for a copy.
  template <typename... BaseArgs>
  explicit ContainerOf(Host* childHost, BaseArgs&&... baseArgs)
      : Base(std::forward<BaseArgs>(baseArgs)...), children_(*childHost) {}

  // Built after Base, while the derived object that serves as its host is still being constructed;
  // the ChildControls constructor only stores the reference, so that is allowed here.
  ChildControls children_;
};

}  // namespace velkarn::platform::win32
