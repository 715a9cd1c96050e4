#pragma once
// The pauses between server starts, from the interval texts the operator typed.

#include <string_view>

namespace velkarn {

// The pause an interval text asks for: its leading whole number of seconds (blanks, a
// sign, digits up to the first other character; none gives 0) × 1000; never negative.
int IntervalPauseMs(std::string_view seconds);

}  // namespace velkarn
