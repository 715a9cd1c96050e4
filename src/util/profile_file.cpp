#include "util/profile_file.h"

#include "platform/file_system.h"
#include "util/profile_text.h"

namespace velkarn {

std::string ProfileFile::ReadBytes() const {
  return platform::ReadFileBytes(path_).value_or(std::string());
}

std::string ProfileFile::Read(std::string_view section, std::string_view key) const {
  return ReadProfileValue(ReadBytes(), section, key);
}

std::vector<std::string> ProfileFile::SectionNames() const {
  return ReadProfileSectionNames(ReadBytes());
}

void ProfileFile::Write(std::string_view section, std::string_view key,
                        std::string_view value) const {
  const auto current = platform::ReadFileBytes(path_);
  // A file that exists but can't be read is left alone rather than replaced by one key.
  if (!current && platform::QueryPathAttributes(path_)) return;
  platform::ReplaceFileBytes(path_, WriteProfileValue(current.value_or(std::string()), section, key, value));
}

}  // namespace velkarn
