/*
 * Indexes a profile text once: section names and their entries are kept in parallel vectors, and a
 * map from folded name to index finds a section. Value then scans only that section's entries.
 */
#include "util/profile_snapshot.h"

#include "util/gbk_text.h"
#include "util/profile_text.h"

namespace velkarn {

ProfileSnapshot::ProfileSnapshot(std::string_view text) {
  ProfileLineReader reader(text);
  ProfileLine line;
  // Entries before the first section header have no section and are dropped.
  std::vector<Entry>* current = nullptr;
  while (reader.Next(line)) {
    if (line.kind == ProfileLine::Kind::Section) {
      names_.emplace_back(line.name);
      entries_.emplace_back();
      current = &entries_.back();
      // try_emplace keeps the index of the first section with a given name, so a later section of
      // the same name is listed but never looked up, as in ReadProfileValue.
      firstSection_.try_emplace(FoldAsciiCase(line.name), names_.size() - 1);
    } else if (current && line.kind == ProfileLine::Kind::Entry) {
      current->push_back({FoldAsciiCase(line.name), std::string(UnquoteProfileValue(line.value))});
    }
  }
}

std::string ProfileSnapshot::Value(std::string_view section, std::string_view key) const {
  const auto found = firstSection_.find(FoldAsciiCase(section));
  if (found == firstSection_.end()) return {};
  const std::string foldedKey = FoldAsciiCase(key);
  // The first entry with the key wins, and both a missing section and a missing key give the empty
  // text.
  for (const Entry& entry : entries_[found->second]) {
    if (entry.foldedKey == foldedKey) return entry.value;
  }
  return {};
}

}  // namespace velkarn
