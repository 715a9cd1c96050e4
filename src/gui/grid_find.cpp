/*
 * Searches one grid column for a text, wrapping round from the cursor row; row 0 is never
 * searched.
 */
#include "gui/grid_find.h"

#include <string>

#include "util/gbk_text.h"

namespace velkarn {

bool FindInGrid(platform::Grid& grid, int column, std::string_view text) {
  const int dataRows = grid.RowCount() - 1;
  const int cursor = grid.CursorRow();
  for (int step = 1; step <= dataRows; ++step) {
    // With 5 data rows and the cursor on row 3 the rows visited are 4, 5, 1, 2, 3; with no data
    // rows the loop never runs, so there is no modulo by zero.
    const int row = (cursor + step - 1) % dataRows + 1;
    if (FindGbk(grid.Cell(row, column), text, 0, true) != std::string::npos) {
      grid.SetCursor(row, column);
      return true;
    }
  }
  if (dataRows >= 1) grid.SetCursor(1, column);
  return false;
}

}  // namespace velkarn
