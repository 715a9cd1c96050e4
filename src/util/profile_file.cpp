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

bool ProfileFile::Write(std::string_view section, std::string_view key,
                        std::string_view value) const {
  const std::pair<std::string_view, std::string_view> keys[] = {{key, value}};
  return WriteKeys(section, keys);
}

bool ProfileFile::WriteKeys(std::string_view section,
                            std::span<const std::pair<std::string_view, std::string_view>> keys) const {
  auto current = platform::ReadFileBytes(path_);
  // A file that exists but can't be read is left alone rather than replaced by one key.
  if (!current && platform::QueryPathAttributes(path_)) return false;
  std::string text = current ? std::move(*current) : std::string();
  for (const auto& [key, value] : keys) {
    const ProfileEdit edit = PlanProfileWrite(text, section, key, value);
    text.replace(edit.offset, edit.removed, edit.inserted);
  }
  return platform::ReplaceFileBytes(path_, text);
}

}  // namespace velkarn
