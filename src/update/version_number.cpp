/*
 * Parses dotted version texts into lists of numbers and orders them. The update check uses this to
 * decide whether an offered version is newer than the running one.
 */
#include "update/version_number.h"

#include <algorithm>

namespace velkarn {
namespace {

constexpr std::size_t kMaxComponents = 8;
// Nine decimal digits stay below 10^9, so every accepted component fits in 32 bits.
constexpr std::size_t kMaxDigits = 9;

}  // namespace

std::optional<VersionNumber> ParseVersionNumber(std::string_view text) {
  VersionNumber number;
  std::size_t pos = 0;
  for (;;) {
    std::size_t end = pos;
    std::uint32_t value = 0;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') {
      value = value * 10 + static_cast<std::uint32_t>(text[end] - '0');
      ++end;
      // The length check runs after each digit is added, so a tenth digit rejects the whole text.
      if (end - pos > kMaxDigits) return std::nullopt;
    }
    // An empty component ends parsing: empty text, a leading dot, a doubled dot, or a trailing one
    // as in "2." all fail here.
    if (end == pos) return std::nullopt;
    number.push_back(value);
    if (number.size() > kMaxComponents) return std::nullopt;
    if (end == text.size()) return number;
    if (text[end] != '.') return std::nullopt;
    pos = end + 1;
  }
}

std::strong_ordering CompareVersionNumbers(const VersionNumber& a, const VersionNumber& b) {
  const std::size_t count = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t left = i < a.size() ? a[i] : 0;
    const std::uint32_t right = i < b.size() ? b[i] : 0;
    // Example: 2.10 against 2.9.9 is decided at the second component, 10 > 9. Comparing 2.1 with
    // 2.1.0 pads the missing component to 0 and gives equal.
    if (left != right) return left <=> right;
  }
  return std::strong_ordering::equal;
}

bool IsNewerVersion(std::string_view candidate, std::string_view running) {
  const auto newer = ParseVersionNumber(candidate);
  const auto current = ParseVersionNumber(running);
  // If either text fails to parse the result is false, so an unreadable offered version is never
  // treated as newer.
  return newer && current && CompareVersionNumbers(*newer, *current) > 0;
}

}  // namespace velkarn
