#pragma once
// The package manifest: a GBK text document whose section between "[start]" and "[end]"
// lists download entries, entry N standing between "[dowloadN]" and "[/dowloadN]".
// Beside an entry, "[sha256-N]" and "[size-N]" give its archive's SHA-256 (64 hex digits)
// and size in bytes (decimal), so that a downloaded archive can be checked before use.
// Readers that know only the entry markers skip the check markers as outside text.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkarn {

// The text between the first "[start]" and the first "[end]" after it, letter case
// ignored; empty when either marker is missing.
std::string ManifestSection(std::string_view manifest);

// The text of entry `n` in the manifest section, taken unchanged: between the first
// "[dowload<n>]" and the first "[/dowload<n>]" after it, letter case ignored. Empty when a
// marker is missing or `n` is negative.
std::string ManifestEntry(std::string_view section, int n);

// The address an entry names: the entry without ASCII and full-width blanks at both ends.
// Line breaks stay, so an address must stand directly between its markers.
std::string EntryAddress(std::string_view entry);

// What an entry's archive must be: its SHA-256 and its size in bytes.
struct ArchiveCheck {
  std::array<std::uint8_t, 32> sha256{};
  std::uint64_t size = 0;

  friend bool operator==(const ArchiveCheck&, const ArchiveCheck&) = default;
};

// The check of entry `n` from "[sha256-<n>]" and "[size-<n>]" in the manifest section;
// blanks at both ends of each value are ignored. nullopt when either marker is missing or
// its value is not 64 hex digits, respectively a decimal number that fits 64 bits.
std::optional<ArchiveCheck> ManifestArchiveCheck(std::string_view section, int n);

// What a download job needs of entry `n`: its address without blanks at both ends, and the
// size and digest its archive must have (nullopt when the manifest gives none).
struct PackageSource {
  std::string address;
  std::optional<ArchiveCheck> check;
};
PackageSource ManifestPackage(std::string_view section, int n);

}  // namespace velkarn
