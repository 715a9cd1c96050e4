#pragma once
// The console's version: shown on the side panel, naming the single-instance marker and
// compared by the version check.

#include <string_view>

namespace velkarn {

inline constexpr std::string_view kVersionText = "2.0.2";

}  // namespace velkarn
