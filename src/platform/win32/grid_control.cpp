// Grids, which Win32 lacks, built on a report list view: the header is row 0, list item i
// is data row i+1. The cell cursor is drawn by custom draw (the list's own selection is
// refused), and an edit box opens over a cell to edit it. Clicks arrive as the list's
// NM_CLICK/NM_RCLICK (the list swallows its own button-up messages), keys through a
// subclass of the list.

#include <algorithm>

#include "platform/wide_text.h"
#include "platform/win32/container_messages.h"
#include "platform/win32/controls.h"
#include "platform/win32/grid_cell_editor.h"
#include "platform/win32/list_view_support.h"
#include "platform/win32/ui_resources.h"

namespace velkarn::platform::win32 {
namespace {

// Background of the cursor row's other cells; the focused cursor cell uses the system highlight
// colours instead.
constexpr COLORREF kCursorRowTint = RGB(232, 240, 250);
// Background of the cursor cell while the list does not have the focus.
constexpr COLORREF kCursorCellUnfocused = RGB(196, 214, 238);

// The grid owns its own editor, so every end of an edit comes back to EndEdit.
class GridControl final : public ControlOf<Grid>, private GridCellEditor::Owner {
 public:
  GridControl(Host& host, const GridArgs& args)
      : ControlOf(host, args), columns_(args.columns), editor_(*this) {
    MakeWindow(WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER | WS_TABSTOP,
               WS_EX_CLIENTEDGE, "");
    // Without a window no columns or subclass are set up.
    if (!handle_) return;
    PrepareReportList(handle_);
    AddColumns(handle_, columns_, host.Dpi());
    // ListProc reads this pointer back from the subclass data.
    SetWindowSubclass(handle_, ListProc, 0, reinterpret_cast<DWORD_PTR>(this));
  }

  // Counts the header row: a list of 3 items gives 4 rows, an empty list gives 1.
  int RowCount() const override { return ItemCount(handle_) + 1; }

  void SetRowCount(int rows) override {
    if (!handle_) return;
    CancelEdit();
    // Data rows are list items; the header row is the list's own header.
    const int items = std::max(rows, 1) - 1;
    int count = ItemCount(handle_);
    if (items == 0) {
      SendMessageW(handle_, LVM_DELETEALLITEMS, 0, 0);
      count = 0;
    }
    // Deletes from the end so the remaining indices never shift.
    for (; count > items; --count) SendMessageW(handle_, LVM_DELETEITEM, count - 1, 0);
    for (; count < items; ++count) InsertEmptyItem(handle_, count);
    // Keeps the cursor on a row that exists: shrinking to 3 rows moves a cursor on row 5 to row 2;
    // with no items it goes to the header.
    cursorRow_ = std::min(cursorRow_, items);
  }

  void InsertRow(int row) override {
    // Row may equal RowCount to append: with 4 rows, row 4 inserts item 3.
    if (!handle_ || row < 1 || row > RowCount()) return;
    CancelEdit();
    InsertEmptyItem(handle_, row - 1);
    // A cursor at or below the inserted row shifts down to stay on the same data.
    if (cursorRow_ >= row) ++cursorRow_;
  }

  void DeleteRow(int row) override {
    if (!IsDataRow(row)) return;
    CancelEdit();
    SendMessageW(handle_, LVM_DELETEITEM, row - 1, 0);
    // A cursor on the deleted row keeps its number, now the next row; the clamp covers the last
    // row: 4 rows, cursor 3, deleting 3 leaves the cursor on 2.
    if (cursorRow_ > row) --cursorRow_;
    cursorRow_ = std::min(cursorRow_, RowCount() - 1);
  }

  std::string Cell(int row, int column) const override {
    if (!HasColumn(column) || row < 0 || row >= RowCount()) return {};
    // Row 0 reads the column header's text.
    return row == 0 ? ColumnHeader(handle_, column) : ItemText(handle_, row - 1, column);
  }

  void SetCell(int row, int column, std::string_view text) override {
    if (!handle_ || !HasColumn(column) || row < 0 || row >= RowCount()) return;
    if (row == 0) {
      SetColumnHeader(handle_, column, text);
    } else {
      SetItemText(handle_, row - 1, column, text);
    }
  }

  int CursorRow() const override { return cursorRow_; }
  int CursorColumn() const override { return cursorColumn_; }

  void SetCursor(int row, int column) override {
    if (!handle_ || row < 0 || row >= RowCount() || !HasColumn(column)) return;
    CancelEdit();
    // Row 0 is accepted, putting the cursor on the header, which is never drawn as a cursor.
    MoveCursor(row, column);
  }

  void ClickCell(int row, int column) override { SendClick(NM_CLICK, row, column); }
  void RightClickCell(int row, int column) override { SendClick(NM_RCLICK, row, column); }

  void EditCell(int row, int column, std::string_view text) override {
    if (!IsDataRow(row) || !IsShownColumn(column)) return;
    // Acts as the operator would: a click on the cursor cell opens the edit, otherwise it only
    // moves the cursor and a double click opens it.
    SendClick(NM_CLICK, row, column);
    if (!editor_.IsOpen()) SendClick(NM_DBLCLK, row, column);
    if (!editor_.IsOpen() || editRow_ != row || editColumn_ != column) return;
    SendMessageW(editor_.Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(ToWideText(text).c_str()));
    // Enter goes through EditProc to OnEditEnded(true), so EndEdit stores the text and fires
    // onEditFinished as for typing.
    SendMessageW(editor_.Handle(), WM_KEYDOWN, VK_RETURN, 1);
  }

  void PressKey(int virtualKey) override {
    if (!Reachable()) return;
    SetFocus(handle_);
    SendMessageW(handle_, WM_KEYDOWN, static_cast<WPARAM>(virtualKey), 1);
    SendMessageW(handle_, WM_KEYUP, static_cast<WPARAM>(virtualKey), 0xC0000001);
  }

  std::optional<LRESULT> OnNotify(NMHDR& header) override {
    switch (header.code) {
      case LVN_ITEMCHANGING: {
        // The list's own selection would hide the cell cursor: refuse it.
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        const UINT refused = LVIS_SELECTED | LVIS_FOCUSED;
        // TRUE refuses the change; only changes that would set selected or focused are refused, so
        // clearing them still goes through.
        return (change.uChanged & LVIF_STATE) && (change.uNewState & refused) ? TRUE : FALSE;
      }
      case NM_CLICK: {
        // An open edit ends, keeping its text, before the click moves the cursor.
        EndEdit(true);
        const auto cell = CellAt(reinterpret_cast<const NMITEMACTIVATE&>(header).ptAction);
        if (cell) {
          const bool again = cell->first == cursorRow_ && cell->second == cursorColumn_;
          MoveCursor(cell->first, cell->second);
          // A second click on the cursor cell opens the edit; the first only places the cursor.
          if (again) BeginEdit(nullptr);
        }
        // Announced even when the click hit no cell.
        Notify(onLeftButtonUp);
        return 0;
      }
      case NM_DBLCLK: {
        const auto cell = CellAt(reinterpret_cast<const NMITEMACTIVATE&>(header).ptAction);
        if (cell) {
          MoveCursor(cell->first, cell->second);
          BeginEdit(nullptr);
        }
        return 0;
      }
      case NM_RCLICK: {
        EndEdit(true);
        const auto cell = CellAt(reinterpret_cast<const NMITEMACTIVATE&>(header).ptAction);
        // A right click moves the cursor but never opens the editor.
        if (cell) MoveCursor(cell->first, cell->second);
        Notify(onRightButtonUp);
        return 0;
      }
      case NM_CUSTOMDRAW:
        return Paint(reinterpret_cast<NMLVCUSTOMDRAW&>(header));
      default:
        return std::nullopt;
    }
  }

  void ApplyDpi() override {
    // The open box was placed and given a font for the old DPI, so it is cancelled instead of
    // being left wrong.
    CancelEdit();
    ControlCore::ApplyDpi();
    ScaleColumns(handle_, columns_, host_.Dpi());
  }

  void Detach() override {
    // The editor forgets its window before the base class detaches the list.
    editor_.Detach();
    ControlCore::Detach();
  }

 private:
  bool HasColumn(int column) const {
    return column >= 0 && column < static_cast<int>(columns_.size());
  }
  // A column of width 0 counts as hidden: clicks, arrow keys and edits skip it.
  bool IsShownColumn(int column) const { return HasColumn(column) && columns_[column].width > 0; }
  bool IsDataRow(int row) const { return handle_ && row >= 1 && row < RowCount(); }

  // The data cell under a point of the list's client area.
  std::optional<std::pair<int, int>> CellAt(POINT point) const {
    LVHITTESTINFO hit{};
    hit.pt = point;
    SendMessageW(handle_, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    // iItem is -1 when no item is under the point, so only data cells are found; item 0, subitem 2
    // becomes the cell (1, 2).
    if (hit.iItem < 0 || !IsShownColumn(hit.iSubItem)) return std::nullopt;
    return std::pair{hit.iItem + 1, hit.iSubItem};
  }

  // What the list sends its parent when the operator clicks the cell (row 0: the header).
  void SendClick(UINT code, int row, int column) {
    if (!Reachable() || row < 0 || row >= RowCount() || !IsShownColumn(column)) return;
    SetFocus(handle_);
    NMITEMACTIVATE click{};
    click.hdr.hwndFrom = handle_;
    click.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(handle_));
    click.hdr.code = code;
    if (row == 0) {
      click.iItem = -1;
      click.ptAction = HeaderPoint(column);
    } else {
      click.iItem = row - 1;
      click.ptAction = CentreOf(RevealCell(handle_, row - 1, column));
    }
    click.iSubItem = column;
    // Sent to the list's parent with the list as sender, so it takes the path of a real
    // notification.
    SendMessageW(GetParent(handle_), WM_NOTIFY, click.hdr.idFrom, reinterpret_cast<LPARAM>(&click));
  }

  POINT HeaderPoint(int column) const {
    const HWND header = reinterpret_cast<HWND>(SendMessageW(handle_, LVM_GETHEADER, 0, 0));
    RECT item{};
    SendMessageW(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&item));
    return POINT{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  }

  void MoveCursor(int row, int column) {
    const int previous = cursorRow_;
    cursorRow_ = row;
    cursorColumn_ = column;
    // The previous row is repainted to drop its tint; row 0 has no list item to redraw.
    if (previous >= 1) RedrawRow(previous);
    if (row >= 1) {
      RevealCell(handle_, row - 1, column);
      RedrawRow(row);
    }
  }

  void RedrawRow(int row) {
    // The same first and last item repaint one row.
    if (row >= 1 && row < RowCount()) SendMessageW(handle_, LVM_REDRAWITEMS, row - 1, row - 1);
  }

  // Opens the editor on the cursor cell with its text, or with `typed` as a typed start.
  void BeginEdit(const wchar_t* typed) {
    // Returns while an edit is open, so a second Enter or click never reopens over it.
    if (!IsDataRow(cursorRow_) || !IsShownColumn(cursorColumn_) || editor_.IsOpen()) return;
    const int item = cursorRow_ - 1;
    const RECT cell = RevealCell(handle_, item, cursorColumn_);
    editRow_ = cursorRow_;
    // EndEdit writes to this remembered cell, not to wherever the cursor is by then.
    editColumn_ = cursorColumn_;
    const std::string text = typed ? FromWideText(typed) : ItemText(handle_, item, cursorColumn_);
    // With a typed start, the caret follows the typed character, which replaces the cell's text.
    editor_.Open(handle_, host_.Ui().Font(host_.Dpi()), cell, text, typed == nullptr);
  }

  // Ends an open edit; a kept text goes into the cell and is announced.
  void EndEdit(bool keep) {
    if (!editor_.IsOpen()) return;
    // Read before Close, which hides the box and returns the focus to the list.
    const std::string text = editor_.Text();
    editor_.Close();
    // A row deleted or cut away meanwhile fails IsDataRow, and its text is dropped.
    if (!keep || !IsDataRow(editRow_)) return;
    SetItemText(handle_, editRow_ - 1, editColumn_, text);
    Notify(onEditFinished, editRow_, editColumn_);
  }

  void CancelEdit() { EndEdit(false); }

  void OnEditEnded(bool keep) override { EndEdit(keep); }

  LRESULT Paint(NMLVCUSTOMDRAW& draw) const {
    switch (draw.nmcd.dwDrawStage) {
      case CDDS_PREPAINT:
        // Asks for a notification per item, then per subitem, so each cell's colours can be set.
        return CDRF_NOTIFYITEMDRAW;
      case CDDS_ITEMPREPAINT:
        // Clearing these states keeps the list from painting a selection of its own.
        draw.nmcd.uItemState &= ~(CDIS_SELECTED | CDIS_FOCUS);
        return CDRF_NOTIFYSUBITEMDRAW;
      case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
        // dwItemSpec is the list item index; +1 turns it into the grid row.
        const int row = static_cast<int>(draw.nmcd.dwItemSpec) + 1;
        const bool focused = GetFocus() == handle_;
        draw.clrText = GetSysColor(COLOR_WINDOWTEXT);
        draw.clrTextBk = GetSysColor(COLOR_WINDOW);
        if (row == cursorRow_ && draw.iSubItem == cursorColumn_) {
          draw.clrTextBk = focused ? GetSysColor(COLOR_HIGHLIGHT) : kCursorCellUnfocused;
          if (focused) draw.clrText = GetSysColor(COLOR_HIGHLIGHTTEXT);
        } else if (row == cursorRow_) {
          draw.clrTextBk = kCursorRowTint;
        }
        // CDRF_NEWFONT makes the list use the colours set above.
        return CDRF_NEWFONT;
      }
      default:
        return CDRF_DODEFAULT;
    }
  }

  // Keys the grid handles itself: arrows move the cursor, F2 and Enter edit, a typed
  // character starts an edit with it. Every released key is announced.
  bool OnKeyDown(WPARAM key) {
    int row = cursorRow_;
    int column = cursorColumn_;
    switch (key) {
      // Up stops at row 1; the keys never move the cursor back to the header.
      case VK_UP: row = std::max(1, row - 1); break;
      // From the header Down goes to row 1, and on the last row it stays: with 4 rows, row 3 stays
      // 3; with no data rows the target is 0 and nothing moves.
      case VK_DOWN: row = std::min(RowCount() - 1, std::max(1, row + 1)); break;
      case VK_LEFT: column = NextShownColumn(column, -1); break;
      case VK_RIGHT: column = NextShownColumn(column, +1); break;
      case VK_F2:
      case VK_RETURN:
        BeginEdit(nullptr);
        return true;
      default:
        // Other keys go on to the list's default handling.
        return false;
    }
    // The cursor moves only onto a data row.
    if (IsDataRow(row)) MoveCursor(row, column);
    return true;
  }

  int NextShownColumn(int column, int step) const {
    // Walks past hidden columns; with widths 80, 0, 60, Right from column 0 lands on 2, and with
    // no shown column that way it stays.
    for (int next = column + step; HasColumn(next); next += step) {
      if (IsShownColumn(next)) return next;
    }
    return column;
  }

  static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<GridControl*>(data);
    return Guarded(0, [&]() -> LRESULT {
      switch (message) {
        case WM_KEYDOWN:
          if (self->OnKeyDown(wParam)) return 0;
          break;
        case WM_CHAR:
          // Control characters below space and DEL are not typed text and go to default handling.
          if (wParam >= L' ' && wParam != 0x7F) {
            const wchar_t typed[2] = {static_cast<wchar_t>(wParam), L'\0'};
            self->BeginEdit(typed);
            return 0;
          }
          break;
        case WM_KEYUP: {
          // Default handling runs first, then every released key is announced.
          const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
          Notify(self->onKeyUp, static_cast<int>(wParam));
          return result;
        }
        case WM_VSCROLL:
        case WM_HSCROLL:
        case WM_MOUSEWHEEL:
          // Scrolling ends the edit, keeping its text, because the box does not move with the
          // cell.
          self->EndEdit(true);
          break;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
          // Repaints the cursor row so the cursor cell switches between its focused and unfocused
          // colours.
          if (self->cursorRow_ >= 1) self->RedrawRow(self->cursorRow_);
          break;
        case WM_NOTIFY: {
          // The header is a child of the list, so its notifications arrive here.
          const auto& header = *reinterpret_cast<NMHDR*>(lParam);
          if (ResizesHiddenColumn(header, self->columns_)) return TRUE;
          // Starting a column resize ends the edit, keeping its text, since the cell is about to
          // change width.
          if (header.code == HDN_BEGINTRACKW || header.code == HDN_BEGINTRACKA) self->EndEdit(true);
          break;
        }
        case WM_NCDESTROY:
          RemoveWindowSubclass(window, ListProc, 0);
          break;
      }
      return DefSubclassProc(window, message, wParam, lParam);
    });
  }

  std::vector<Column> columns_;
  GridCellEditor editor_;
  // Row 0 is the header, so a new grid's cursor starts there.
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  // Valid only while the editor is open.
  int editRow_ = 0;
  int editColumn_ = 0;
};

}  // namespace

std::unique_ptr<ControlCore> MakeGrid(Host& host, const GridArgs& args) {
  return std::make_unique<GridControl>(host, args);
}

}  // namespace velkarn::platform::win32
