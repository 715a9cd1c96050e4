#pragma once
// The controls of the console's windows, as our own small interfaces. Two window systems
// implement them: Win32 (the product) and an in-memory one for tests. The windows
// create controls through a Container, set their event callbacks and read and write
// their state; they never see a window handle.
//
// All texts are GBK. Every control carries the name the console's windows give it (for
// example "超级列表框1"), and tests find controls by that name or by caption.
//
// Setters change state silently. The user-action methods (Click, TypeText, ChooseItem,
// ClickRow, …) do what the operator's mouse or keyboard would do, events included, and
// only on an enabled, visible control; on Win32 they go through real window messages.
// Event callbacks are called on the window's thread; a callback that is not set is
// skipped. Nothing here throws.

// Only the windows (gui/), the window systems (platform/) and their tests see this
// interface: an operation takes values and gives a result, and its build target stops
// compiling when it reaches for a window (docs/architecture.md).
#ifndef VELKARN_WINDOW_CODE
#error "the window interface is for gui/ and platform/ only"
#endif

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkarn::platform {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

struct Color {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  bool operator==(const Color&) const = default;
};

class Control {
 public:
  virtual ~Control() = default;
  virtual const std::string& Name() const = 0;
  // Caption of buttons, labels, check boxes and group boxes; content of text boxes.
  virtual std::string Text() const = 0;
  virtual void SetText(std::string_view text) = 0;
  virtual bool Visible() const = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool Enabled() const = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual void Focus() = 0;
  virtual bool HasFocus() const = 0;
  virtual Rect Bounds() const = 0;
};

class Label : public Control {
 public:
  virtual void SetTextColor(Color color) = 0;
  virtual void SetBackgroundColor(Color color) = 0;
};

class Button : public Control {
 public:
  std::function<void()> onClick;
  virtual void Click() = 0;
};

class CheckBox : public Control {
 public:
  std::function<void()> onClick;
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;
  virtual void Click() = 0;  // toggles, then onClick
};

// Radio buttons created in one Container with the same group name exclude each other.
class RadioButton : public Control {
 public:
  std::function<void()> onClick;
  virtual bool Checked() const = 0;
  virtual void SetChecked(bool checked) = 0;  // does not clear the others of the group
  virtual void Click() = 0;                   // selects it, clears the group, then onClick
};

class TextBox : public Control {
 public:
  std::function<void()> onChange;
  virtual void Append(std::string_view text) = 0;  // at the end, scrolled into view
  virtual void TypeText(std::string_view text) = 0;  // replaces the content, as typed
};

class IpAddressBox : public Control {
 public:
  // Text() gives the dotted address ("" when all four fields are blank); SetText takes
  // one and blanks the box when it is not a dotted IPv4 address.
};

class ComboBox : public Control {
 public:
  std::function<void(int index)> onChoose;  // an item chosen from the list
  std::function<void()> onEdit;             // text typed into the box
  virtual void ClearItems() = 0;
  virtual void AddItem(std::string_view text) = 0;
  virtual std::vector<std::string> Items() const = 0;
  virtual int SelectedIndex() const = 0;  // -1 when the text is not a chosen item
  virtual void ChooseItem(int index) = 0;
  virtual void TypeText(std::string_view text) = 0;
};

class ProgressBar : public Control {
 public:
  virtual void SetRange(int minimum, int maximum) = 0;
  virtual void SetPosition(int position) = 0;
  virtual int Position() const = 0;
};

class PictureBox : public Control {
 public:
  std::function<void()> onClick;
  virtual void Click() = 0;
};

struct Column {
  std::string header;
  int width = 0;  // pixels; 0 hides the column, which still holds its texts
};

// A report-style list: rows of texts under column headers, one selected row at most.
class ListView : public Control {
 public:
  std::function<void()> onSelectionChange;
  std::function<void()> onRightClick;  // after the clicked row became the selection
  std::function<void()> onDoubleClick;
  virtual int RowCount() const = 0;
  virtual void ClearRows() = 0;
  virtual int AddRow(const std::vector<std::string>& cells) = 0;  // gives the row index
  virtual void DeleteRow(int row) = 0;
  virtual std::string Cell(int row, int column) const = 0;  // "" outside the table
  virtual void SetCell(int row, int column, std::string_view text) = 0;
  virtual int SelectedRow() const = 0;  // -1 when none
  virtual void SelectRow(int row) = 0;  // -1 clears
  virtual void ClickRow(int row) = 0;
  virtual void RightClickRow(int row) = 0;  // -1: on the empty area, clearing the selection
  virtual void DoubleClickRow(int row) = 0;
};

// A table with a fixed header row 0 and editable data rows 1…n. Column widths of 0 hide
// a column but keep its texts.
class Grid : public Control {
 public:
  std::function<void(int row, int column)> onEditFinished;
  std::function<void()> onLeftButtonUp;
  std::function<void()> onRightButtonUp;
  std::function<void(int virtualKey)> onKeyUp;
  virtual int RowCount() const = 0;  // header row included
  virtual void SetRowCount(int rows) = 0;  // at least 1; new rows are empty
  virtual void InsertRow(int row) = 0;
  virtual void DeleteRow(int row) = 0;
  virtual std::string Cell(int row, int column) const = 0;
  virtual void SetCell(int row, int column, std::string_view text) = 0;
  virtual int CursorRow() const = 0;  // the row of the cell cursor, 0 when none
  virtual int CursorColumn() const = 0;
  virtual void SetCursor(int row, int column) = 0;
  // The operator clicks a cell, edits its text and leaves it.
  virtual void ClickCell(int row, int column) = 0;
  virtual void RightClickCell(int row, int column) = 0;
  virtual void EditCell(int row, int column, std::string_view text) = 0;
  virtual void PressKey(int virtualKey) = 0;  // key down and up while the grid has the focus
};

// Shows a web page; where the system has no browser engine the page stays empty.
class WebBrowser : public Control {
 public:
  virtual void Navigate(std::string_view address) = 0;
  virtual std::string Address() const = 0;
};

class PageControl;
class GroupBox;

struct MenuItem {
  std::string text;  // "-" for a separator
  std::vector<MenuItem> items;  // a submenu when not empty
};

// A popup menu. Items are addressed by their text; hidden items are left out when the
// menu pops up, disabled ones are shown grey.
class Menu {
 public:
  virtual ~Menu() = default;
  std::function<void(const std::string& item)> onChoose;
  virtual const std::string& Name() const = 0;
  virtual void SetItemVisible(std::string_view item, bool visible) = 0;
  virtual bool ItemVisible(std::string_view item) const = 0;
  virtual void SetItemEnabled(std::string_view item, bool enabled) = 0;
  virtual bool ItemEnabled(std::string_view item) const = 0;
  // Pops up at the mouse position and returns when it closes; a chosen item reaches
  // onChoose.
  virtual void PopUp() = 0;
};

struct ControlArgs {
  std::string name;
  std::string text;
  Rect bounds;
};

struct TextBoxArgs : ControlArgs {
  bool multiline = false;
  bool password = false;
  bool readOnly = false;
};

struct RadioButtonArgs : ControlArgs {
  std::string group;
  bool checked = false;
};

struct CheckBoxArgs : ControlArgs {
  bool checked = false;
};

struct ListViewArgs : ControlArgs {
  std::vector<Column> columns;
  // The columns' order on screen, by index; empty: as listed. Cells keep their indices.
  std::vector<int> displayOrder;
};

struct GridArgs : ControlArgs {
  std::vector<Column> columns;
};

struct PageControlArgs : ControlArgs {
  std::vector<std::string> pages;
};

// Something that holds controls: a window, a page of a page control, a group box.
class Container {
 public:
  virtual ~Container() = default;
  virtual Label& AddLabel(const ControlArgs& args) = 0;
  virtual Button& AddButton(const ControlArgs& args) = 0;
  virtual CheckBox& AddCheckBox(const CheckBoxArgs& args) = 0;
  virtual RadioButton& AddRadioButton(const RadioButtonArgs& args) = 0;
  virtual TextBox& AddTextBox(const TextBoxArgs& args) = 0;
  virtual IpAddressBox& AddIpAddressBox(const ControlArgs& args) = 0;
  virtual ComboBox& AddComboBox(const ControlArgs& args) = 0;
  virtual ProgressBar& AddProgressBar(const ControlArgs& args) = 0;
  virtual PictureBox& AddPictureBox(const ControlArgs& args) = 0;
  virtual ListView& AddListView(const ListViewArgs& args) = 0;
  virtual Grid& AddGrid(const GridArgs& args) = 0;
  virtual WebBrowser& AddWebBrowser(const ControlArgs& args) = 0;
  virtual GroupBox& AddGroupBox(const ControlArgs& args) = 0;
  virtual PageControl& AddPageControl(const PageControlArgs& args) = 0;

  // The control of that name among this container's controls and their descendants.
  virtual Control* FindControl(std::string_view name) = 0;
  template <typename T>
  T* Find(std::string_view name) {
    return dynamic_cast<T*>(FindControl(name));
  }
};

class GroupBox : public Control, public Container {};

class PageControl : public Control {
 public:
  std::function<void()> onPageChange;
  virtual int PageCount() const = 0;
  virtual Container& Page(int index) = 0;
  virtual std::string PageTitle(int index) const = 0;
  virtual int SelectedPage() const = 0;
  virtual void SelectPage(int index) = 0;
  virtual void ClickPage(int index) = 0;  // the operator clicks the page's tab
};

}  // namespace velkarn::platform
