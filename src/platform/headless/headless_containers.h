#pragma once
// In-memory containers: what holds controls (windows, pages, group boxes) and the page
// control itself.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_controls.h"

namespace velkarn::platform::headless {

// The Container part of windows, pages and group boxes, mixed into each.
template <typename Base>
class ContainerState : public Base {
 public:
  using Base::Base;

  Label& AddLabel(const ControlArgs& args) override { return Add<HeadlessLabel>(args); }
  Button& AddButton(const ControlArgs& args) override { return Add<HeadlessButton>(args); }
  CheckBox& AddCheckBox(const CheckBoxArgs& args) override { return Add<HeadlessCheckBox>(args); }
  RadioButton& AddRadioButton(const RadioButtonArgs& args) override;
  TextBox& AddTextBox(const TextBoxArgs& args) override { return Add<HeadlessTextBox>(args); }
  IpAddressBox& AddIpAddressBox(const ControlArgs& args) override {
    return Add<HeadlessIpAddressBox>(args);
  }
  ComboBox& AddComboBox(const ControlArgs& args) override { return Add<HeadlessComboBox>(args); }
  ProgressBar& AddProgressBar(const ControlArgs& args) override {
    return Add<HeadlessProgressBar>(args);
  }
  PictureBox& AddPictureBox(const ControlArgs& args) override {
    return Add<HeadlessPictureBox>(args);
  }
  ListView& AddListView(const ListViewArgs& args) override { return Add<HeadlessListView>(args); }
  Grid& AddGrid(const GridArgs& args) override { return Add<HeadlessGrid>(args); }
  WebBrowser& AddWebBrowser(const ControlArgs& args) override {
    return Add<HeadlessWebBrowser>(args);
  }
  GroupBox& AddGroupBox(const ControlArgs& args) override;
  PageControl& AddPageControl(const PageControlArgs& args) override;
  Control* FindControl(std::string_view name) override;

  // Every control of this container, in the order they were added.

 private:
  // The control is built from the arguments, and the reference is taken before the move so it
  // points at the owned object.
  template <typename T, typename Args>
  T& Add(const Args& args) {
    auto control = std::make_unique<T>(args);
    T& added = *control;
    controls_.push_back(std::move(control));
    return added;
  }

  // The unique_ptr keeps each control at a fixed address, so references handed out stay valid as
  // more controls are added.
  std::vector<std::unique_ptr<Control>> controls_;
  // A key absent from the map is created by operator[] with a null pointer, and AddRadioButton
  // fills it in.
  std::map<std::string, std::shared_ptr<std::vector<HeadlessRadioButton*>>> radioGroups_;
};

// A page has no control state of its own, only the container part.
class HeadlessPage final : public ContainerState<Container> {};

class HeadlessGroupBox final : public ContainerState<ControlState<GroupBox>> {
 public:
  explicit HeadlessGroupBox(const ControlArgs& args) : ContainerState(args) {}
};

class HeadlessPageControl final : public ControlState<PageControl> {
 public:
  explicit HeadlessPageControl(const PageControlArgs& args);
  int PageCount() const override { return static_cast<int>(pages_.size()); }
  // at throws std::out_of_range for an index outside the pages.
  Container& Page(int index) override { return *pages_.at(static_cast<std::size_t>(index)); }
  std::string PageTitle(int index) const override;
  int SelectedPage() const override { return selected_; }
  void SelectPage(int index) override;
  void ClickPage(int index) override;
  // Finds a control on any of the pages.
  Control* FindOnPages(std::string_view name);

 private:
  std::vector<std::string> titles_;
  std::vector<std::unique_ptr<HeadlessPage>> pages_;
  // Index 0 is selected at the start. SelectPage and ClickPage accept only existing indexes.
  int selected_ = 0;
};

template <typename Base>
RadioButton& ContainerState<Base>::AddRadioButton(const RadioButtonArgs& args) {
  auto& group = radioGroups_[args.group];
  // Each button gets a shared_ptr to its group vector, so the vector stays alive for every button
  // that holds it.
  if (!group) group = std::make_shared<std::vector<HeadlessRadioButton*>>();
  auto control = std::make_unique<HeadlessRadioButton>(args, group);
  HeadlessRadioButton& added = *control;
  group->push_back(&added);
  controls_.push_back(std::move(control));
  return added;
}

template <typename Base>
GroupBox& ContainerState<Base>::AddGroupBox(const ControlArgs& args) {
  return Add<HeadlessGroupBox>(args);
}

template <typename Base>
PageControl& ContainerState<Base>::AddPageControl(const PageControlArgs& args) {
  return Add<HeadlessPageControl>(args);
}

template <typename Base>
Control* ContainerState<Base>::FindControl(std::string_view name) {
  // A direct child with the name wins over any nested control of the same name.
  for (const auto& control : controls_) {
    if (control->Name() == name) return control.get();
  }
  for (const auto& control : controls_) {
    // Nested containers are searched in the order they were added, and the first match ends the
    // search.
    if (auto* group = dynamic_cast<HeadlessGroupBox*>(control.get())) {
      if (Control* found = group->FindControl(name)) return found;
    } else if (auto* pages = dynamic_cast<HeadlessPageControl*>(control.get())) {
      if (Control* found = pages->FindOnPages(name)) return found;
    }
  }
  return nullptr;
}

}  // namespace velkarn::platform::headless
