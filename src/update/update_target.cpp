/*
 * Builds the path of the downloaded program file and turns download progress into a position on a
 * bar of kUpdateBarMaximum steps.
 */
#include "update/update_target.h"

#include <algorithm>

namespace velkarn {

std::string UpdateTargetFile(std::string_view programDirectory, std::string_view newestVersion) {
  return std::string(programDirectory) + "/Velkarn[" + std::string(newestVersion) + "].exe";
}

int UpdateBarPosition(std::int64_t received, std::int64_t total) {
  if (total <= 0 || received <= 0) return 0;
  // Example: 3 of 7 gives 0×1000 + 3000/7 = 428. Receiving 10 of an announced 7 is clamped to 7
  // and gives exactly 1000.
  const std::int64_t clamped = std::min(received, total);
  // Split to stay within 64 bits for any size.
  const std::int64_t position = clamped / total * kUpdateBarMaximum +
                                clamped % total * kUpdateBarMaximum / total;
  return static_cast<int>(position);
}

}  // namespace velkarn
