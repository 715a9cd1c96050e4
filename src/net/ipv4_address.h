#pragma once
// The public address as the console takes it from an echo page or a command line: four
// decimal numbers from 0 to 255 joined by dots. Anything else would be written into every
// zone's INI files as it stands, where a line break adds keys of the sender's choosing.

#include <optional>
#include <string>
#include <string_view>

namespace velkarn {

// `text` without the blanks, tabs and line ends around it, when that is a dotted-quad IPv4
// address ("203.0.113.7"; no leading zeros, no sign, nothing else); nullopt otherwise.
std::optional<std::string> DottedQuadAddress(std::string_view text);

}  // namespace velkarn
