#pragma once
// Version texts such as "2.0.2" compared as numbers, component by component, so that
// 2.10.0 is newer than 2.9.9 and 2.1 equals 2.1.0.

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace velkarn {

using VersionNumber = std::vector<std::uint32_t>;

// The components of a version text: 1 to 8 decimal numbers of 1 to 9 ASCII digits each,
// separated by single dots. nullopt for anything else (blanks, signs, letters, empty
// components), so a version text that is accepted is also safe inside a file name.
std::optional<VersionNumber> ParseVersionNumber(std::string_view text);

// Compares component by component; a missing component counts as 0.
std::strong_ordering CompareVersionNumbers(const VersionNumber& a, const VersionNumber& b);

// True when `candidate` is a version text newer than the version text `running`; false
// when either is not a version text.
bool IsNewerVersion(std::string_view candidate, std::string_view running);

}  // namespace velkarn
