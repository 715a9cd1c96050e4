#pragma once
// ZIP archives for the extraction tests, written with minizip's writer: names stored as
// given (flag bit 11 on request), Unix modes in the external attributes, and entries whose
// stored bytes, checksum and declared size the test chooses, to make damaged archives.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velkarn::testing {

struct FixtureEntry {
  std::string name;  // the stored bytes
  std::string content;
  bool utf8Name = false;
  std::uint32_t unixMode = 0;  // e.g. 0120777 for a symbolic link; 0: made on Windows
  // Stored as given (no compression) with this checksum or declared size instead of the
  // true ones.
  std::optional<std::uint32_t> declaredCrc;
  std::optional<std::uint64_t> declaredSize;
};

// Writes the archive to `path` (GBK); fails the test when minizip refuses.
void WriteFixtureZip(const std::string& path, const std::vector<FixtureEntry>& entries);

}  // namespace velkarn::testing
