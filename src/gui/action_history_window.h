#pragma once
// The action record in a window of the console, "操作记录" of the zone list's menu: every
// entry newest first (time, zone, action, outcome, reason, front end) with a filter for
// one zone. Read afresh each time it opens.

#include <memory>
#include <string>

#include "platform/window_system.h"

namespace velkarn {

inline constexpr char kActionHistoryItem[] = "操作记录";
inline constexpr char kAllZonesFilter[] = "全部区";

// Shows the record under `programFolder` in the window "操作记录", owned by `owner`; the
// window stays until the operator closes it.
std::unique_ptr<platform::Window> ShowActionHistory(platform::WindowSystem& windows, platform::Window& owner,
                                                    const std::string& programFolder);

}  // namespace velkarn
