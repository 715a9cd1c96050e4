/*
 * Headless control behaviour that simulates user input. The click, type and choose methods act
 * only when Actionable() holds, change the state first and then fire the matching callback, so the
 * callback sees the new state. The Set and Select methods change state without firing anything.
 * Invalid rows, columns and indexes are ignored or read as empty text. The grid keeps its header
 * as row 0, which user edits can't reach. A page control owns one page per title and searches them
 * in order.
 */
#include "platform/headless/headless_controls.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <system_error>

#include "platform/headless/headless_containers.h"

namespace velkarn::platform::headless {
namespace {

// An unset callback is skipped, so controls fire without checking whether a handler was attached.
template <typename Callback, typename... Args>
void Fire(const Callback& callback, Args&&... args) {
  if (callback) callback(std::forward<Args>(args)...);
}

// The four octets of a dotted IPv4 address in plain decimal, or nullopt.
std::optional<std::string> NormalizedAddress(std::string_view text) {
  // Splitting at every dot keeps empty parts, so "1..2.3" gives four parts, one of them empty, and
  // is refused.
  std::vector<std::string_view> parts;
  for (std::size_t pos = 0;;) {
    const std::size_t dot = text.find('.', pos);
    parts.push_back(text.substr(pos, dot == std::string_view::npos ? text.npos : dot - pos));
    if (dot == std::string_view::npos) break;
    pos = dot + 1;
  }
  if (parts.size() != 4) return std::nullopt;
  std::string normalized;
  for (std::string_view part : parts) {
    unsigned octet = 0;
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), octet);
    if (part.empty() || part.size() > 3 || error != std::errc{} || end != part.data() + part.size() ||
        octet > 255) {
      return std::nullopt;
    }
    if (!normalized.empty()) normalized += '.';
    normalized += std::to_string(octet);
  }
  return normalized;
}

}  // namespace

void HeadlessButton::Click() {
  if (Actionable()) Fire(onClick);
}

void HeadlessCheckBox::Click() {
  if (!Actionable()) return;
  checked_ = !checked_;
  Fire(onClick);
}

void HeadlessRadioButton::Click() {
  if (!Actionable()) return;
  // Every button in the shared group, this one included, is set, so exactly this one ends checked.
  for (HeadlessRadioButton* other : *group_) other->checked_ = other == this;
  Fire(onClick);
}

void HeadlessTextBox::TypeText(std::string_view text) {
  if (!Actionable() || readOnly_) return;
  // Typing replaces the whole text rather than inserting.
  text_ = text;
  Fire(onChange);
}

HeadlessIpAddressBox::HeadlessIpAddressBox(const ControlArgs& args) : ControlState(args) {
  SetText(args.text);
}

void HeadlessIpAddressBox::SetText(std::string_view text) {
  // Text that is not a valid address leaves the box empty.
  text_ = NormalizedAddress(text).value_or(std::string());
}

void HeadlessComboBox::ClearItems() {
  items_.clear();
  selected_ = -1;
}

void HeadlessComboBox::SetText(std::string_view text) {
  text_ = text;
  // Text set directly matches no item, so the selection is cleared, as in TypeText.
  selected_ = -1;
}

void HeadlessComboBox::ChooseItem(int index) {
  // An index outside the items is ignored, with no change and no callback.
  if (!Actionable() || index < 0 || index >= static_cast<int>(items_.size())) return;
  selected_ = index;
  text_ = items_[static_cast<std::size_t>(index)];
  Fire(onChoose, index);
}

void HeadlessComboBox::TypeText(std::string_view text) {
  if (!Actionable()) return;
  text_ = text;
  selected_ = -1;
  Fire(onEdit);
}

void HeadlessProgressBar::SetRange(int minimum, int maximum) {
  minimum_ = minimum;
  // A maximum below the minimum is raised to it: (10, 5) gives the range 10 to 10. The current
  // position is then clamped into the new range.
  maximum_ = std::max(minimum, maximum);
  SetPosition(position_);
}

void HeadlessProgressBar::SetPosition(int position) {
  position_ = std::clamp(position, minimum_, maximum_);
}

void HeadlessPictureBox::Click() {
  if (Actionable()) Fire(onClick);
}

void HeadlessListView::ClearRows() {
  rows_.clear();
  selected_ = -1;
}

int HeadlessListView::AddRow(const std::vector<std::string>& cells) {
  // Cells are cut or padded to the column count. With three columns, {"a"} becomes {"a", "", ""}.
  // The new row's index is returned.
  std::vector<std::string> row(cells.begin(),
                               cells.begin() + std::min(cells.size(), columns_.size()));
  row.resize(columns_.size());
  rows_.push_back(std::move(row));
  return RowCount() - 1;
}

void HeadlessListView::DeleteRow(int row) {
  if (!ValidRow(row)) return;
  rows_.erase(rows_.begin() + row);
  // Deleting the selected row clears the selection, and a selection below it moves up. With 4
  // selected, deleting row 2 selects 3.
  if (selected_ == row) {
    selected_ = -1;
  } else if (selected_ > row) {
    --selected_;
  }
}

std::string HeadlessListView::Cell(int row, int column) const {
  if (!ValidRow(row) || !ValidColumn(column)) return {};
  return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void HeadlessListView::SetCell(int row, int column, std::string_view text) {
  if (ValidRow(row) && ValidColumn(column)) {
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
  }
}

void HeadlessListView::SelectRow(int row) { selected_ = ValidRow(row) ? row : -1; }

void HeadlessListView::ClickRow(int row) {
  if (!Actionable() || !ValidRow(row)) return;
  // onSelectionChange fires only when the row differs from the current one.
  const bool changed = selected_ != row;
  selected_ = row;
  if (changed) Fire(onSelectionChange);
}

void HeadlessListView::RightClickRow(int row) {
  if (!Actionable()) return;
  // A right click off the rows clears the selection and still fires onRightClick, after any
  // selection change.
  const int selection = ValidRow(row) ? row : -1;
  const bool changed = selected_ != selection;
  selected_ = selection;
  if (changed) Fire(onSelectionChange);
  Fire(onRightClick);
}

void HeadlessListView::DoubleClickRow(int row) {
  if (!Actionable() || !ValidRow(row)) return;
  // ClickRow runs first, so onSelectionChange fires before onDoubleClick.
  ClickRow(row);
  Fire(onDoubleClick);
}

HeadlessGrid::HeadlessGrid(const GridArgs& args) : ControlState(args), columns_(args.columns) {
  std::vector<std::string> header;
  for (const Column& column : columns_) header.push_back(column.header);
  // Row 0 holds the column headers.
  rows_.push_back(std::move(header));
}

bool HeadlessGrid::ValidCell(int row, int column) const {
  return row >= 0 && row < RowCount() && column >= 0 &&
         column < static_cast<int>(columns_.size());
}

void HeadlessGrid::SetRowCount(int rows) {
  // At least the header row is kept. New rows get one empty cell per column, and the cursor row is
  // pulled back inside the rows.
  rows_.resize(static_cast<std::size_t>(std::max(rows, 1)), std::vector<std::string>(columns_.size()));
  cursorRow_ = std::min(cursorRow_, RowCount() - 1);
}

void HeadlessGrid::InsertRow(int row) {
  // Rows can be inserted from 1 up to RowCount, which appends, never above the header.
  if (row < 1 || row > RowCount()) return;
  rows_.insert(rows_.begin() + row, std::vector<std::string>(columns_.size()));
}

void HeadlessGrid::DeleteRow(int row) {
  // Row 0, the header, can't be deleted.
  if (row < 1 || row >= RowCount()) return;
  rows_.erase(rows_.begin() + row);
  cursorRow_ = std::min(cursorRow_, RowCount() - 1);
}

std::string HeadlessGrid::Cell(int row, int column) const {
  if (!ValidCell(row, column)) return {};
  return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

void HeadlessGrid::SetCell(int row, int column, std::string_view text) {
  if (ValidCell(row, column)) {
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = text;
  }
}

void HeadlessGrid::SetCursor(int row, int column) {
  if (!ValidCell(row, column)) return;
  cursorRow_ = row;
  cursorColumn_ = column;
}

void HeadlessGrid::ClickCell(int row, int column) {
  if (!Actionable()) return;
  // An invalid cell leaves the cursor where it was, yet the grid still gains focus and fires.
  SetCursor(row, column);
  focused_ = true;
  Fire(onLeftButtonUp);
}

void HeadlessGrid::RightClickCell(int row, int column) {
  if (!Actionable()) return;
  SetCursor(row, column);
  focused_ = true;
  Fire(onRightButtonUp);
}

void HeadlessGrid::EditCell(int row, int column, std::string_view text) {
  // Row 0 is refused here, so the header can be changed only through SetCell.
  if (!Actionable() || row < 1 || !ValidCell(row, column)) return;
  SetCursor(row, column);
  SetCell(row, column, text);
  Fire(onEditFinished, row, column);
}

void HeadlessGrid::PressKey(int virtualKey) {
  if (Actionable()) Fire(onKeyUp, virtualKey);
}

HeadlessPageControl::HeadlessPageControl(const PageControlArgs& args)
    : ControlState(args), titles_(args.pages) {
  // One empty page is made per title, so the page count equals the title count.
  for (std::size_t i = 0; i < titles_.size(); ++i) pages_.push_back(std::make_unique<HeadlessPage>());
}

std::string HeadlessPageControl::PageTitle(int index) const {
  if (index < 0 || index >= PageCount()) return {};
  return titles_[static_cast<std::size_t>(index)];
}

void HeadlessPageControl::SelectPage(int index) {
  if (index >= 0 && index < PageCount()) selected_ = index;
}

void HeadlessPageControl::ClickPage(int index) {
  if (!Actionable() || index < 0 || index >= PageCount()) return;
  const bool changed = selected_ != index;
  selected_ = index;
  // Selecting the page already shown fires nothing. SelectPage never fires.
  if (changed) Fire(onPageChange);
}

Control* HeadlessPageControl::FindOnPages(std::string_view name) {
  for (const auto& page : pages_) {
    // Pages are searched in order, and the first match wins.
    if (Control* found = page->FindControl(name)) return found;
  }
  return nullptr;
}

}  // namespace velkarn::platform::headless
