#pragma once
// Text rules shared by every subsystem: cutting a text between two markers, reading the
// leading number of a text and joining texts into one. All texts are GBK; positions are 1-based byte positions.

#include <string>
#include <string_view>
#include <vector>

namespace velkarn {

// The bytes between the first `startMarker` found at or after `startPosition` and the
// next `endMarker` after it; empty when either is missing. "#引号" inside a marker stands
// for a double quote. `ignoreCase` folds ASCII letters only.
std::string TextBetween(std::string_view text, std::string_view startMarker,
                        std::string_view endMarker, int startPosition = 1,
                        bool ignoreCase = false);

// The leading decimal integer of `text`: leading blanks and one sign allowed, full-width
// digits count as digits, 0 when no digit follows. A fraction is cut toward zero because
// only the digits before the point are read. Saturates at the limits of int.
int TextToNumber(std::string_view text);

// The items one after another with `separator` between them; a separator follows only
// text, so empty items at the front add none.
std::string JoinTexts(const std::vector<std::string>& items, std::string_view separator);

}  // namespace velkarn
