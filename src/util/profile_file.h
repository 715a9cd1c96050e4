#pragma once
// A profile (INI) file on disk, read and written one key at a time. Every call opens the
// file afresh; nothing is cached. A missing file, section or key reads as the empty
// text. A write creates the file (never its folder) and replaces it in one move, so a
// crash or a full disk leaves the old file whole; like the Windows profile functions it
// reports no failure.

#include <span>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

namespace velkarn {

class ProfileFile {
 public:
  explicit ProfileFile(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }

  std::string Read(std::string_view section, std::string_view key) const;
  std::vector<std::string> SectionNames() const;
  bool Write(std::string_view section, std::string_view key, std::string_view value) const;
  bool WriteKeys(std::string_view section,
                 std::span<const std::pair<std::string_view, std::string_view>> keys) const;

  // The file's bytes; empty when it is missing.
  std::string ReadBytes() const;

 private:
  std::string path_;
};

}  // namespace velkarn
