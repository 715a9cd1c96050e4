#pragma once
// Decodes and checks the names of one archive's entries, in archive order, before any of
// them is written. A name is UTF-8 when the entry's general-purpose flag bit 11 is set,
// GBK otherwise; it must pass CheckZipEntryPath, the entry must not be a symbolic link,
// and it must not land on a path an earlier accepted entry took. Names are compared with
// ASCII letters folded, as Windows compares them for the names packages use; other
// letters (full-width, Greek, Cyrillic) are compared as written.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "packages/zip_entry_path.h"

namespace velkarn {

// The UTF-8 text as GBK; nullopt unless it is valid UTF-8 whose every character GBK has
// (on Windows: platform::Utf8ToGbk). Keeps the checker free of the OS.
using Utf8ToGbkConverter = std::function<std::optional<std::string>(std::string_view utf8)>;

// What the archive's central directory says of one entry.
struct ZipEntryHeader {
  std::string_view name;                 // the stored bytes
  std::uint16_t flags = 0;               // general-purpose bit flags
  std::uint32_t externalAttributes = 0;  // the high 16 bits hold a Unix mode
};

constexpr std::uint16_t kZipUtf8NameFlag = 0x0800;

struct CheckedZipEntry {
  std::string displayName;  // the name for the operator: GBK, or the stored bytes when
                            // they don't decode
  ZipEntryPath path;        // path.refusal empty: the entry may be written
};

class ZipEntryNameChecker {
 public:
  explicit ZipEntryNameChecker(Utf8ToGbkConverter utf8ToGbk);

  CheckedZipEntry Check(const ZipEntryHeader& header);

 private:
  // Refusal text when `path` collides with an earlier accepted entry, else empty.
  std::string Collision(const ZipEntryPath& path) const;
  void Remember(const ZipEntryPath& path);

  Utf8ToGbkConverter utf8ToGbk_;
  // Folded relative path -> the path as first accepted.
  std::unordered_map<std::string, std::string> files_;
  std::unordered_map<std::string, std::string> folders_;  // also those a file lies in
};

}  // namespace velkarn
