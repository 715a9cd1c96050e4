#pragma once
// A profile (INI) file on disk, read and written by key. Every call opens the file afresh;
// nothing is cached. A missing file, section or key reads as the empty text. A write
// creates the file (never its folder) and replaces it in one move, so a crash, a power cut
// or a full disk leaves the old file whole. A write returns true when the file holds the
// new values; on false, platform::LastSystemError() tells why.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "util/profile_text.h"

namespace velkarn {

// One key to set, of any section.
struct ProfileKeyWrite {
  std::string section;
  std::string key;
  std::string value;
};

class ProfileFile {
 public:
  explicit ProfileFile(std::string path) : path_(std::move(path)) {}

  const std::string& Path() const { return path_; }

  std::string Read(std::string_view section, std::string_view key) const;
  std::vector<std::string> SectionNames() const;
  // The keys and values of one section, in file order.
  std::vector<std::pair<std::string, std::string>> SectionEntries(std::string_view section) const;
  bool Write(std::string_view section, std::string_view key, std::string_view value) const;
  // Writes the keys of one section in one replace of the file: the file ends up with
  // exactly the bytes that writing them one at a time, in order, would give it.
  bool WriteKeys(std::string_view section, ProfileKeyValues keys) const;
  // Writes keys of any sections in one replace of the file, with the bytes that writing
  // them one at a time, in order, would give it: a writer killed half way leaves the
  // file wholly old or wholly new, never some keys new and others missing.
  bool WriteInOrder(std::span<const ProfileKeyWrite> writes) const;

  // Removes the key's lines from the section; true when the file no longer holds the key.
  bool RemoveKey(std::string_view section, std::string_view key) const;
  // The file's bytes; empty when it is missing.
  std::string ReadBytes() const;

 private:
  std::string path_;
};

}  // namespace velkarn
