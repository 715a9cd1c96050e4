// Report list views. The operator's clicks are what the control itself does on a click:
// the row becomes the selection (LVN_ITEMCHANGED), then NM_CLICK, NM_RCLICK or NM_DBLCLK
// goes to the parent, which reflects it here.

#include "platform/win32/container_messages.h"
#include "platform/win32/controls.h"
#include "platform/win32/list_view_support.h"

namespace velkarn::platform::win32 {
namespace {

// Posted to the list itself after a row lost the selection: when no other row took it
// in the same click, the selection became empty.
constexpr UINT kCheckEmptySelection = WM_APP + 1;

// columns_ keeps the unscaled widths for DPI changes and for the hidden-column check; reported_ is
// the last selection told to onSelectionChange, so that each change is told once.
class ListViewControl final : public ControlOf<ListView> {
 public:
  ListViewControl(Host& host, const ListViewArgs& args)
      : ControlOf(host, args), columns_(args.columns) {
    MakeWindow(WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_TABSTOP,
               WS_EX_CLIENTEDGE, "");
    if (!handle_) return;
    PrepareReportList(handle_);
    AddColumns(handle_, columns_, host.Dpi());
    // The order is applied only when it has one entry per column; any other size is ignored.
    if (args.displayOrder.size() == columns_.size()) {
      // Copied because the message takes a writable int pointer and args is const.
      std::vector<int> order = args.displayOrder;
      SendMessageW(handle_, LVM_SETCOLUMNORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
    }
    SetWindowSubclass(handle_, ListProc, 0, reinterpret_cast<DWORD_PTR>(this));
  }

  int RowCount() const override { return ItemCount(handle_); }

  void ClearRows() override {
    if (!handle_) return;
    QuietScope quiet(*this);
    SendMessageW(handle_, LVM_DELETEALLITEMS, 0, 0);
    // The deletion runs quietly, so reported_ is reset by hand to match the empty list.
    reported_ = -1;
  }

  int AddRow(const std::vector<std::string>& cells) override {
    if (!handle_) return -1;
    QuietScope quiet(*this);
    const int row = InsertEmptyItem(handle_, RowCount());
    if (row < 0) return -1;
    // Cells past the last column are dropped; columns without a cell stay empty.
    const std::size_t shown = std::min(cells.size(), columns_.size());
    for (std::size_t column = 0; column < shown; ++column) {
      SetItemText(handle_, row, static_cast<int>(column), cells[column]);
    }
    return row;
  }

  void DeleteRow(int row) override {
    if (!HasRow(row)) return;
    QuietScope quiet(*this);
    SendMessageW(handle_, LVM_DELETEITEM, row, 0);
    // Deleting the selected row changes the selection without a report; reported_ follows the list
    // so that the next change is compared against what is really selected.
    reported_ = SelectedRow();
  }

  std::string Cell(int row, int column) const override {
    if (!HasRow(row) || !HasColumn(column)) return {};
    return ItemText(handle_, row, column);
  }

  void SetCell(int row, int column, std::string_view text) override {
    if (!HasRow(row) || !HasColumn(column)) return;
    QuietScope quiet(*this);
    SetItemText(handle_, row, column, text);
  }

  int SelectedRow() const override {
    if (!handle_) return -1;
    // A start of -1 searches from the first item; the result is -1 when no row is selected.
    return static_cast<int>(SendMessageW(handle_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  }

  void SelectRow(int row) override {
    // -1 clears the selection; any other row out of range is ignored.
    if (!handle_ || (row != -1 && !HasRow(row))) return;
    QuietScope quiet(*this);
    Select(row);
    reported_ = SelectedRow();
  }

  void ClickRow(int row) override { ActOnRow(row, NM_CLICK); }
  void RightClickRow(int row) override { ActOnRow(row, NM_RCLICK); }
  void DoubleClickRow(int row) override { ActOnRow(row, NM_DBLCLK); }

  std::optional<LRESULT> OnNotify(NMHDR& header) override {
    switch (header.code) {
      case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        // Only a flip of the selected bit counts; focus and other state changes are answered and
        // dropped.
        if (!(change.uChanged & LVIF_STATE) || !((change.uOldState ^ change.uNewState) & LVIS_SELECTED)) {
          return 0;
        }
        if (change.uNewState & LVIS_SELECTED) {
          Report(change.iItem);
        } else {
          // A row deselects before the new one selects, so the check is posted and runs only after
          // both changes.
          PostMessageW(handle_, kCheckEmptySelection, 0, 0);
        }
        return 0;
      }
      case NM_RCLICK:
        if (!Quiet()) Notify(onRightClick);
        return 0;
      case NM_DBLCLK:
        if (!Quiet()) Notify(onDoubleClick);
        return 0;
      // NM_CLICK lands here with the other codes; its selection effect has already come through
      // LVN_ITEMCHANGED.
      default:
        return std::nullopt;
    }
  }

  void ApplyDpi() override {
    ControlCore::ApplyDpi();
    ScaleColumns(handle_, columns_, host_.Dpi());
  }

 private:
  bool HasRow(int row) const { return handle_ && row >= 0 && row < RowCount(); }
  bool HasColumn(int column) const {
    return column >= 0 && column < static_cast<int>(columns_.size());
  }

  // First clears selection and focus on every item (index -1), then sets both on the row and
  // scrolls to it; a row of -1 stops after the clearing.
  void Select(int row) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = 0;
    SendMessageW(handle_, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
    if (row < 0) return;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(handle_, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    SendMessageW(handle_, LVM_ENSUREVISIBLE, row, FALSE);
  }

  // The selection changed to `row` (-1: none); tell once per change.
  void Report(int row) {
    if (row == reported_) return;
    reported_ = row;
    if (!Quiet()) Notify(onSelectionChange);
  }

  void ActOnRow(int row, UINT code) {
    // A right click on empty space (row -1) clears the selection; every other action needs an
    // existing row.
    const bool emptyArea = row == -1 && code == NM_RCLICK;
    if (!Reachable() || (!emptyArea && !HasRow(row))) return;
    SetFocus(handle_);
    NMITEMACTIVATE click{};
    // The point is the centre of the row's first cell, taken after scrolling it into view; for
    // empty space it stays at 0,0.
    if (!emptyArea) click.ptAction = CentreOf(RevealCell(handle_, row, 0));
    Select(row);
    // Reported now; the check posted by the deselection then finds -1 already reported and tells
    // nothing again.
    if (emptyArea) Report(-1);
    click.hdr.hwndFrom = handle_;
    click.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(handle_));
    click.hdr.code = code;
    click.iItem = row;
    // The parent reflects this to OnNotify, so simulated right and double clicks reach
    // onRightClick and onDoubleClick along the same path as real ones.
    SendMessageW(GetParent(handle_), WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
  }

  static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<ListViewControl*>(data);
    return Guarded(0, [&]() -> LRESULT {
      switch (message) {
        case kCheckEmptySelection:
          if (self->SelectedRow() == -1) self->Report(-1);
          return 0;
        case WM_NOTIFY:
          // Dragging or double-clicking the divider of a zero-width column is swallowed, so hidden
          // columns stay hidden.
          if (ResizesHiddenColumn(*reinterpret_cast<NMHDR*>(lParam), self->columns_)) return TRUE;
          break;
        case WM_NCDESTROY:
          RemoveWindowSubclass(window, ListProc, 0);
          break;
      }
      return DefSubclassProc(window, message, wParam, lParam);
    });
  }

  std::vector<Column> columns_;
  int reported_ = -1;
};

}  // namespace

std::unique_ptr<ControlCore> MakeListView(Host& host, const ListViewArgs& args) {
  return std::make_unique<ListViewControl>(host, args);
}

}  // namespace velkarn::platform::win32
