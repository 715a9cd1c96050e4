#pragma once
// What the patch tests compare: the files below a folder and the entries of a ZIP archive
// as they are stored.

#include <map>
#include <string>
#include <vector>

namespace velkarn::testing {

// Every file below `folder`: its path relative to the folder, parts joined with "/", and
// its bytes.
std::map<std::string, std::string> FilesBelow(const std::string& folder);

struct StoredEntry {
  std::string name;  // the stored bytes
  bool utf8Flag = false;
  bool operator==(const StoredEntry&) const = default;
};

// The entries of the archive in their order; fails the test when it can't be read.
std::vector<StoredEntry> StoredEntries(const std::string& archive);

}  // namespace velkarn::testing
