/*
 * Each headless control kind gets its state by deriving from ControlState<Interface>, a template
 * that derives from the platform interface and implements the members every control shares. Each
 * concrete class then adds only the state of its own kind. Tests use the controls through the
 * interfaces of platform/widgets.h, and can also read the extra getters here, such as a label's
 * colours or a list view's columns. Radio buttons of one group all hold the same shared list of
 * that group's buttons.
 */
#pragma once
// In-memory controls for tests: each holds its state and fires its events the way the
// real control does when the operator acts on it.

#include <memory>
#include <string>
#include <vector>

#include "platform/widgets.h"

namespace velkarn::platform::headless {

class HeadlessWindowSystem;

// The state every control shares, mixed into each control kind.
template <typename Interface>
class ControlState : public Interface {
 public:
  // Name, text and bounds are copied from the arguments. Every control starts visible and enabled,
  // and without focus.
  explicit ControlState(const ControlArgs& args)
      : name_(args.name), text_(args.text), bounds_(args.bounds) {}

  const std::string& Name() const override { return name_; }
  std::string Text() const override { return text_; }
  void SetText(std::string_view text) override { text_ = text; }
  bool Visible() const override { return visible_; }
  void SetVisible(bool visible) override { visible_ = visible; }
  bool Enabled() const override { return enabled_; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  void Focus() override { focused_ = true; }
  bool HasFocus() const override { return focused_; }
  Rect Bounds() const override { return bounds_; }

 protected:
  // The operator can act only on what is enabled and visible.
  bool Actionable() const { return enabled_ && visible_; }

  std::string name_;
  std::string text_;
  Rect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  bool focused_ = false;
};

class HeadlessLabel final : public ControlState<Label> {
 public:
  using ControlState::ControlState;
  void SetTextColor(Color color) override { textColor_ = color; }
  void SetBackgroundColor(Color color) override { backgroundColor_ = color; }
  Color TextColor() const { return textColor_; }
  Color BackgroundColor() const { return backgroundColor_; }

 private:
  // Colours are only stored and reported back through the getters, so tests can check what a
  // caller set. The text colour is value-initialized and the background starts as Color{240, 240,
  // 240}.
  Color textColor_{};
  Color backgroundColor_{240, 240, 240};
};

class HeadlessButton final : public ControlState<Button> {
 public:
  using ControlState::ControlState;
  void Click() override;
};

class HeadlessCheckBox final : public ControlState<CheckBox> {
 public:
  // The initial check state comes from CheckBoxArgs::checked, and SetChecked only changes the flag
  // without firing anything.
  explicit HeadlessCheckBox(const CheckBoxArgs& args) : ControlState(args), checked_(args.checked) {}
  bool Checked() const override { return checked_; }
  void SetChecked(bool checked) override { checked_ = checked; }
  void Click() override;

 private:
  bool checked_;
};

class HeadlessRadioButton final : public ControlState<RadioButton> {
 public:
  // `group` lists the radio buttons of the same group in the same container.
  HeadlessRadioButton(const RadioButtonArgs& args, std::shared_ptr<std::vector<HeadlessRadioButton*>> group)
      : ControlState(args), checked_(args.checked), group_(std::move(group)) {}
  bool Checked() const override { return checked_; }
  // SetChecked touches only this button and leaves the other buttons in group_ as they are.
  void SetChecked(bool checked) override { checked_ = checked; }
  void Click() override;

 private:
  bool checked_;
  // The shared_ptr keeps one list alive for every button of the group, and the raw pointers in it
  // own nothing.
  std::shared_ptr<std::vector<HeadlessRadioButton*>> group_;
};

class HeadlessTextBox final : public ControlState<TextBox> {
 public:
  explicit HeadlessTextBox(const TextBoxArgs& args)
      : ControlState(args), password_(args.password), readOnly_(args.readOnly) {}
  // Append writes straight to the text and looks at neither password_ nor readOnly_.
  void Append(std::string_view text) override { text_ += text; }
  void TypeText(std::string_view text) override;
  bool IsPassword() const { return password_; }

 private:
  bool password_;
  bool readOnly_;
};

class HeadlessIpAddressBox final : public ControlState<IpAddressBox> {
 public:
  explicit HeadlessIpAddressBox(const ControlArgs& args);
  void SetText(std::string_view text) override;
};

class HeadlessComboBox final : public ControlState<ComboBox> {
 public:
  using ControlState::ControlState;
  void ClearItems() override;
  // Items pile up in call order and duplicates are kept, and Items returns the list by value.
  void AddItem(std::string_view text) override { items_.emplace_back(text); }
  std::vector<std::string> Items() const override { return items_; }
  int SelectedIndex() const override { return selected_; }
  void SetText(std::string_view text) override;
  void ChooseItem(int index) override;
  void TypeText(std::string_view text) override;

 private:
  std::vector<std::string> items_;
  // A new combo box holds -1 here until an item is selected, which means it reports no selection.
  int selected_ = -1;
};

class HeadlessProgressBar final : public ControlState<ProgressBar> {
 public:
  using ControlState::ControlState;
  void SetRange(int minimum, int maximum) override;
  void SetPosition(int position) override;
  int Position() const override { return position_; }

 private:
  // The range defaults to 0 to 100, with the position at 0, until SetRange or SetPosition changes
  // them.
  int minimum_ = 0;
  int maximum_ = 100;
  int position_ = 0;
};

class HeadlessPictureBox final : public ControlState<PictureBox> {
 public:
  using ControlState::ControlState;
  void Click() override;
};

class HeadlessListView final : public ControlState<ListView> {
 public:
  // The columns are fixed when the list view is built, and no member here changes them.
  explicit HeadlessListView(const ListViewArgs& args) : ControlState(args), columns_(args.columns) {}
  const std::vector<Column>& Columns() const { return columns_; }
  // The row count is narrowed from size_t to int to match the interface.
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  void ClearRows() override;
  int AddRow(const std::vector<std::string>& cells) override;
  void DeleteRow(int row) override;
  std::string Cell(int row, int column) const override;
  void SetCell(int row, int column, std::string_view text) override;
  int SelectedRow() const override { return selected_; }
  void SelectRow(int row) override;
  void ClickRow(int row) override;
  void RightClickRow(int row) override;
  void DoubleClickRow(int row) override;

 private:
  // Row indices run from 0 to RowCount() - 1. For example, with 3 rows both 3 and -1 are invalid.
  bool ValidRow(int row) const { return row >= 0 && row < RowCount(); }
  // Columns are checked against columns_, not against the cells stored in any row.
  bool ValidColumn(int column) const { return column >= 0 && column < static_cast<int>(columns_.size()); }

  std::vector<Column> columns_;
  std::vector<std::vector<std::string>> rows_;
  // -1 means no row is selected.
  int selected_ = -1;
};

class HeadlessGrid final : public ControlState<Grid> {
 public:
  explicit HeadlessGrid(const GridArgs& args);
  const std::vector<Column>& Columns() const { return columns_; }
  int RowCount() const override { return static_cast<int>(rows_.size()); }
  void SetRowCount(int rows) override;
  void InsertRow(int row) override;
  void DeleteRow(int row) override;
  std::string Cell(int row, int column) const override;
  void SetCell(int row, int column, std::string_view text) override;
  int CursorRow() const override { return cursorRow_; }
  int CursorColumn() const override { return cursorColumn_; }
  void SetCursor(int row, int column) override;
  void ClickCell(int row, int column) override;
  void RightClickCell(int row, int column) override;
  void EditCell(int row, int column, std::string_view text) override;
  void PressKey(int virtualKey) override;

 private:
  bool ValidCell(int row, int column) const;

  std::vector<Column> columns_;
  std::vector<std::vector<std::string>> rows_;  // row 0 holds the headers
  // The cursor starts at row 0, column 0. Because row 0 holds the headers, that is a header cell
  // until SetCursor moves it.
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
};

class HeadlessWebBrowser final : public ControlState<WebBrowser> {
 public:
  using ControlState::ControlState;
  // Navigate only records the string. Nothing is loaded or checked, and Address returns the last
  // string passed.
  void Navigate(std::string_view address) override { address_ = address; }
  std::string Address() const override { return address_; }

 private:
  std::string address_;
};

}  // namespace velkarn::platform::headless
