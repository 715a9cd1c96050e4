/*
 * Reads one entry's address, digest and size out of a manifest section by finding its numbered
 * markers. The digest's hex and the size's digits become an archive check only when both parse.
 */
#include "packages/manifest.h"

#include <limits>

#include "packages/manifest_hex.h"
#include "util/gbk_text.h"
#include "util/text_rules.h"

namespace velkarn {
namespace {

// The text between "[<name><n>]" and "[/<name><n>]" in the section, letter case ignored.
std::string MarkedText(std::string_view section, std::string_view name, int n) {
  if (n < 0) return {};
  const std::string number = std::to_string(n);
  const std::string opening = "[" + std::string(name) + number + "]";
  const std::string closing = "[/" + std::string(name) + number + "]";
  return TextBetween(section, opening, closing, 1, true);
}

// A decimal number of digits only that fits 64 bits.
std::optional<std::uint64_t> ParseSize(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    // Rejects a digit that would carry past 64 bits. After 1844674407370955161, a final 5 reaches
    // exactly the maximum and is kept; a final 6 fails, since the value exceeds (max − 6) / 10 =
    // 1844674407370955160.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::string ManifestSection(std::string_view manifest) {
  return TextBetween(manifest, "[start]", "[end]", 1, true);
}

std::string ManifestEntry(std::string_view section, int n) {
  return MarkedText(section, "dowload", n);
}

std::string EntryAddress(std::string_view entry) { return std::string(TrimBlanks(entry)); }

std::optional<ArchiveCheck> ManifestArchiveCheck(std::string_view section, int n) {
  const auto sha256 = HexToBytes<32>(TrimBlanks(MarkedText(section, "sha256-", n)));
  const auto size = ParseSize(TrimBlanks(MarkedText(section, "size-", n)));
  // One missing or malformed value leaves the entry with no check at all rather than half of one.
  if (!sha256 || !size) return std::nullopt;
  return ArchiveCheck{*sha256, *size};
}

PackageSource ManifestPackage(std::string_view section, int n) {
  return {EntryAddress(ManifestEntry(section, n)), ManifestArchiveCheck(section, n)};
}

}  // namespace velkarn
