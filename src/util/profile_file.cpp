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
  const std::string_view text = current ? std::string_view(*current) : std::string_view();
  const ProfileEdit edit = PlanProfileWrite(text, section, key, value);
  platform::ReplaceFileBytes(path_, {text.substr(0, edit.offset), edit.inserted,
                                     text.substr(edit.offset + edit.removed)});
}

}  // namespace velkarn
