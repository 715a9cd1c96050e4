#pragma once
// The program's version, below both front ends: the console shows it on its side panel
// and names its single-instance marker with it; the update check of the console and of
// velkarnctl compares it with the service's.

#include <string_view>

namespace velkarn {

inline constexpr std::string_view kVersionText = "2.0.2";

}  // namespace velkarn
