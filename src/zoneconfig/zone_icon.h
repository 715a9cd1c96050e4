#pragma once
// Zone icons: the package brings "数字0.ico" to "数字99.ico" in <ServerRoot>\Tool\图标,
// and a zone named "1区" to "100区" gets the one with its number copied over its account
// server's icon. "100区" gets "数字0.ico", as there is no three-digit icon.

#include <optional>
#include <string>
#include <string_view>

namespace velkarn {

inline constexpr std::string_view kZoneIconFolder = "\\Tool\\图标";        // below ServerRoot
inline constexpr std::string_view kZoneIconTarget = "\\ACCServer\\icon.ico";  // in the zone directory

// The icon file name for a zone directory, or nullopt when the name is not exactly a
// number from 1 to 100 without leading zeros followed by "区" (no blanks, no "01区").
std::optional<std::string> ZoneIconFileName(std::string_view dir);

}  // namespace velkarn
