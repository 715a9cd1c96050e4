/*
 * Turns an interval text into a pause in milliseconds.
 */
#include "process/start_interval.h"

#include <algorithm>
#include <limits>

#include "util/text_rules.h"

namespace velkarn {

int IntervalPauseMs(std::string_view seconds) {
  const long long milliseconds = static_cast<long long>(TextToNumber(seconds)) * 1000;
  // "-5" gives -5000, which the clamp raises to 0.
  return static_cast<int>(std::clamp(milliseconds, 0LL, static_cast<long long>(std::numeric_limits<int>::max())));
}

}  // namespace velkarn
