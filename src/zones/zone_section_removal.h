#pragma once
// Removing one zone's section from the text of DirSet.ini.

#include <optional>
#include <string>
#include <string_view>

namespace velkarn {

// The text without the section of `zoneNumber`: from the first line that is exactly
// "[" + zoneNumber + "]" (compared case-sensitively) up to the next line that begins with
// "[", or to the end. Every byte outside that span stays. nullopt when there is no such
// line, so the file need not be rewritten.
std::optional<std::string> RemoveZoneSectionText(std::string_view text, std::string_view zoneNumber);

}  // namespace velkarn
