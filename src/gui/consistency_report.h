#pragma once
// The consistency check from the zone list: its report in a window of its own, and the
// question before a start or deployment that would run into a port clash.

#include <memory>
#include <string_view>

#include "operations/operation_host.h"
#include "platform/window_system.h"
#include "settings/server_layout.h"

namespace velkarn {

inline constexpr char kCheckZonesItem[] = "检查区服一致性";

// Checks every zone and shows the findings (or that there are none) in the window
// "区服一致性检查", owned by `owner`; the window stays until the operator closes it.
std::unique_ptr<platform::Window> ShowConsistencyReport(platform::WindowSystem& windows, platform::Window& owner,
                                                        const ServerLayout& layout);

// Before starting or deploying `section` (every zone when empty): when a port clash
// concerns it, asks whether to go on anyway, listing the clashes. True to go on.
bool ConfirmDespitePortClashes(const ServerLayout& layout, std::string_view section, OperationHost& host);

}  // namespace velkarn
