/*
 * Finds the console's outside programs by matching executable names in a process snapshot and by
 * walking top-level windows for a process id.
 */
#include "util/process_utils.h"

#include "util/gbk_text.h"

namespace velkarn {

ProcessIdList ProcessIdsByName(const std::string& executableName) {
  ProcessIdList result;
  const auto processes = platform::SnapshotProcesses();
  if (!processes) {
    // A count of -1 tells a failed snapshot apart from a count of 0, which means no process of
    // that name is running.
    result.count = -1;
    return result;
  }
  for (const auto& process : *processes) {
    if (EqualsIgnoringAsciiCase(process.executableName, executableName)) {
      result.ids.push_back(process.id);
    }
  }
  result.count = static_cast<int>(result.ids.size());
  return result;
}

platform::WindowId FindProcessWindow(std::uint32_t processId,
                                     std::optional<std::uint64_t> timeLimitMs) {
  constexpr std::uint64_t kOneYearMs = 31536000;
  // The time limit counts from this call. It is checked before each window, so one window may
  // still be inspected after the time limit has passed.
  const std::uint64_t deadline = platform::MonotonicMilliseconds() + timeLimitMs.value_or(kOneYearMs);
  for (platform::WindowId window : platform::TopLevelWindowsInOrder()) {
    if (platform::MonotonicMilliseconds() > deadline) break;
    const auto state = platform::QueryTopLevelWindow(window);
    // A window that cannot be queried is skipped rather than ending the walk.
    if (state && state->visible && state->processId == processId && !state->hasParentOrOwner) {
      return window;
    }
    platform::HandlePendingWindowEvents();
  }
  return 0;
}

std::string WindowCaption(platform::WindowId window) { return platform::ReadWindowCaption(window); }

}  // namespace velkarn
