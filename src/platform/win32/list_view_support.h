#pragma once
// What the report list and the grid share: columns with hidden (zero-width) members that
// keep their texts, cell texts, and the header notifications that would let the operator
// drag a hidden column open.

#include <string>
#include <string_view>
#include <vector>

#include "platform/widgets.h"
#include "platform/win32/win32_headers.h"

#include <commctrl.h>

namespace velkarn::platform::win32 {

// Report style with full-row select and grid lines, as both controls show.
void PrepareReportList(HWND list);
void AddColumns(HWND list, const std::vector<Column>& columns, int dpi);
void ScaleColumns(HWND list, const std::vector<Column>& columns, int dpi);

int ItemCount(HWND list);
int InsertEmptyItem(HWND list, int index);
std::string ItemText(HWND list, int item, int column);
void SetItemText(HWND list, int item, int column, std::string_view text);
std::string ColumnHeader(HWND list, int column);
void SetColumnHeader(HWND list, int column, std::string_view text);

// True for a header notification that starts resizing a hidden column; the list's
// window procedure answers it with TRUE, which cancels the resize.
bool ResizesHiddenColumn(const NMHDR& header, const std::vector<Column>& columns);

// A cell's rectangle in list client coordinates (column 0 without its icon); RevealCell
// scrolls the cell into view first.
RECT CellRect(HWND list, int item, int column);
RECT RevealCell(HWND list, int item, int column);
POINT CentreOf(const RECT& rect);

}  // namespace velkarn::platform::win32
