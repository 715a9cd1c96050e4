#pragma once
// Finding the console's outside programs: processes by executable name and their
// visible top-level windows.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/processes.h"

namespace velkarn {

struct ProcessIdList {
  std::vector<std::uint32_t> ids;
  int count = 0;  // -1 when the process list could not be read
};

// Ids of the processes whose executable name equals `executableName`, ignoring ASCII
// case, in the order of the system's process list.
ProcessIdList ProcessIdsByName(const std::string& executableName);

// The first visible top-level window of the process that has neither parent nor owner,
// walking the window order once from the top. Gives up when `timeLimitMs` has passed
// (one year when not given). Pending window events are handled between windows.
// 0 when there is none.
platform::WindowId FindProcessWindow(std::uint32_t processId,
                                     std::optional<std::uint64_t> timeLimitMs = std::nullopt);

// The window's caption as GBK text; empty when it has none.
std::string WindowCaption(platform::WindowId window);

}  // namespace velkarn
