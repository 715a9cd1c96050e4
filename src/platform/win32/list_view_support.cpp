/*
 * Wraps the list-view messages the list control needs: setting up a report list, adding and
 * scaling columns, reading and writing item and header text, blocking resizes of hidden columns
 * and locating cells. Column widths are stored unscaled and pass through ScaleToDpi each time they
 * are applied, once when columns are added and again on each DPI change. Text is converted to wide
 * text before it is sent and back again when it is read. PrepareReportList, AddColumns,
 * ScaleColumns and ItemCount do nothing, or return 0, for a null list.
 */
#include "platform/win32/list_view_support.h"

#include "platform/wide_text.h"
#include "platform/win32/dpi.h"

namespace velkarn::platform::win32 {

void PrepareReportList(HWND list) {
  if (!list) return;
  const DWORD extended = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_DOUBLEBUFFER;
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extended, extended);
}

void AddColumns(HWND list, const std::vector<Column>& columns, int dpi) {
  if (!list) return;
  for (std::size_t index = 0; index < columns.size(); ++index) {
    std::wstring header = ToWideText(columns[index].header);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM | LVCF_FMT;
    column.fmt = LVCFMT_LEFT;
    column.cx = ScaleToDpi(columns[index].width, dpi);
    // The pointer is into this column's own copy of the header, which lives until the insert
    // message returns.
    column.pszText = header.data();
    column.iSubItem = static_cast<int>(index);
    SendMessageW(list, LVM_INSERTCOLUMNW, index, reinterpret_cast<LPARAM>(&column));
  }
}

void ScaleColumns(HWND list, const std::vector<Column>& columns, int dpi) {
  if (!list) return;
  for (std::size_t index = 0; index < columns.size(); ++index) {
    SendMessageW(list, LVM_SETCOLUMNWIDTH, index, ScaleToDpi(columns[index].width, dpi));
  }
}

int ItemCount(HWND list) {
  return list ? static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

int InsertEmptyItem(HWND list, int index) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  // Inserted with empty text; the cells are filled afterwards, and the result is the new row's
  // index or -1.
  item.pszText = const_cast<wchar_t*>(L"");
  return static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

std::string ItemText(HWND list, int item, int column) {
  // LVM_GETITEMTEXT gives no length: grow the buffer until the text fits.
  std::wstring text(256, L'\0');
  for (;;) {
    LVITEMW request{};
    request.iSubItem = column;
    request.pszText = text.data();
    request.cchTextMax = static_cast<int>(text.size());
    const auto got = static_cast<std::size_t>(
        SendMessageW(list, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&request)));
    // A count one short of the buffer may mean the text was cut off, so the buffer doubles: 255
    // characters in 256 slots retry with 512.
    if (got + 1 < text.size()) {
      text.resize(got);
      return FromWideText(text);
    }
    text.assign(text.size() * 2, L'\0');
  }
}

void SetItemText(HWND list, int item, int column, std::string_view text) {
  std::wstring wide = ToWideText(text);
  LVITEMW request{};
  request.iSubItem = column;
  request.pszText = wide.data();
  SendMessageW(list, LVM_SETITEMTEXTW, item, reinterpret_cast<LPARAM>(&request));
}

std::string ColumnHeader(HWND list, int column) {
  std::wstring text(512, L'\0');
  LVCOLUMNW request{};
  request.mask = LVCF_TEXT;
  request.pszText = text.data();
  request.cchTextMax = static_cast<int>(text.size());
  if (!SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&request))) return {};
  return FromWideText(text);
}

void SetColumnHeader(HWND list, int column, std::string_view text) {
  std::wstring wide = ToWideText(text);
  LVCOLUMNW request{};
  request.mask = LVCF_TEXT;
  request.pszText = wide.data();
  SendMessageW(list, LVM_SETCOLUMNW, column, reinterpret_cast<LPARAM>(&request));
}

bool ResizesHiddenColumn(const NMHDR& header, const std::vector<Column>& columns) {
  switch (header.code) {
    case HDN_BEGINTRACKW:
    case HDN_BEGINTRACKA:
    case HDN_DIVIDERDBLCLICKW:
    case HDN_DIVIDERDBLCLICKA: {
      const int item = reinterpret_cast<const NMHEADERW&>(header).iItem;
      // Only a known column whose stored width is 0 is blocked; the list's subclass then answers
      // TRUE, which for HDN_BEGINTRACK stops the drag.
      return item >= 0 && item < static_cast<int>(columns.size()) && columns[item].width == 0;
    }
    default:
      return false;
  }
}

RECT CellRect(HWND list, int item, int column) {
  RECT cell{};
  // LVM_GETSUBITEMRECT reads its input from the RECT: top is the column and left the part. Column
  // 0 asks for the label only, since its bounds would span the whole row.
  cell.top = column;
  cell.left = column == 0 ? LVIR_LABEL : LVIR_BOUNDS;
  SendMessageW(list, LVM_GETSUBITEMRECT, item, reinterpret_cast<LPARAM>(&cell));
  return cell;
}

RECT RevealCell(HWND list, int item, int column) {
  SendMessageW(list, LVM_ENSUREVISIBLE, item, FALSE);
  RECT cell = CellRect(list, item, column);
  RECT client;
  GetClientRect(list, &client);
  int shift = 0;
  // Scrolls just enough to show the cell, and the left edge wins when the cell is wider than the
  // view. A cell at 300..500 in a 400-wide view shifts 100; a cell at 100..600 shifts 100; one at
  // -50..100 shifts -50.
  if (cell.right > client.right) shift = cell.right - client.right;
  if (cell.left - shift < 0) shift = cell.left;
  if (shift != 0) {
    SendMessageW(list, LVM_SCROLL, shift, 0);
    // Read again because the scroll moved the cell.
    cell = CellRect(list, item, column);
  }
  return cell;
}

POINT CentreOf(const RECT& rect) {
  // Integer halves, so a rect from 0 to 5 centres at 2.
  return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace velkarn::platform::win32
