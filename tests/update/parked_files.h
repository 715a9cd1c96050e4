#pragma once
// The files a self-update parks in the temporary folder, named "_@…".

#include <set>
#include <string>

#include "platform/file_system.h"

namespace velkarn::testing {

inline std::set<std::string> ParkedFiles() {
  std::set<std::string> names;
  if (auto entries = platform::ListMatchingEntries(platform::TemporaryFolder() + "\\_@*")) {
    for (const auto& entry : *entries) names.insert(entry.name);
  }
  return names;
}

}  // namespace velkarn::testing
