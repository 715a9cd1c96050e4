#pragma once
// Where the new program file goes, and how far the update window's bar shows a download.

#include <cstdint>
#include <string>
#include <string_view>

namespace velkarn {

// The directory of the running program, "/Velkarn[", the newest version and "].exe":
// for 2.1.0 and "D:\Tools", "D:\Tools/Velkarn[2.1.0].exe".
std::string UpdateTargetFile(std::string_view programDirectory, std::string_view newestVersion);

inline constexpr int kUpdateBarMaximum = 1000;

// received × 1000 / total, whole thousandths; 0 while no total is known, and never past
// the end when more arrives than announced.
int UpdateBarPosition(std::int64_t received, std::int64_t total);

}  // namespace velkarn
