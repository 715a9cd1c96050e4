#pragma once
// Finding a row of a grid by a text in one column, as the server list editor's "找"
// buttons do.

#include <string_view>

#include "platform/widgets.h"

namespace velkarn {

// Visits the data rows once, starting after the cursor row and wrapping round to row 1, so
// that the cursor row comes last; a row matches when its cell in `column` contains `text`
// (ASCII letters compared without regard to case, whole GBK characters only). Puts the
// cursor on the first match and gives true. Without a match the cursor goes to row 1 of
// `column` (when the grid has data rows) and the result is false.
bool FindInGrid(platform::Grid& grid, int column, std::string_view text);

}  // namespace velkarn
