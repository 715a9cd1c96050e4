#include "util/profile_file.h"

#include "platform/file_system.h"

namespace velkarn {
namespace {

// Replaces the file with its current bytes changed by the planned edit. A file that
// exists but can't be read is left alone rather than replaced by the planned keys alone;
// the read's error stays the reason.
template <typename PlanEdit>
bool ReplaceWithEdit(const std::string& path, PlanEdit planEdit) {
  const auto current = platform::ReadFileBytes(path);
  if (!current && platform::QueryPathAttributes(path)) return false;
  const std::string_view text = current ? std::string_view(*current) : std::string_view();
  const ProfileEdit edit = planEdit(text);
  return platform::ReplaceFileBytes(path, {text.substr(0, edit.offset), edit.inserted,
                                           text.substr(edit.offset + edit.removed)});
}

}  // namespace

std::string ProfileFile::ReadBytes() const {
  return platform::ReadFileBytes(path_).value_or(std::string());
}

std::string ProfileFile::Read(std::string_view section, std::string_view key) const {
  return ReadProfileValue(ReadBytes(), section, key);
}

std::vector<std::string> ProfileFile::SectionNames() const {
  return ReadProfileSectionNames(ReadBytes());
}

std::vector<std::pair<std::string, std::string>> ProfileFile::SectionEntries(std::string_view section) const {
  return ReadProfileSectionEntries(ReadBytes(), section);
}

bool ProfileFile::RemoveKey(std::string_view section, std::string_view key) const {
  const std::string text = ReadBytes();
  if (PlanProfileKeyRemoval(text, section, key).removed == 0) return true;
  return ReplaceWithEdit(path_, [&](std::string_view current) { return PlanProfileKeyRemoval(current, section, key); });
}

bool ProfileFile::Write(std::string_view section, std::string_view key,
                        std::string_view value) const {
  return ReplaceWithEdit(path_, [&](std::string_view text) {
    return PlanProfileWrite(text, section, key, value);
  });
}

bool ProfileFile::WriteKeys(std::string_view section, ProfileKeyValues keys) const {
  if (keys.empty()) return true;  // one at a time, no key would touch the file
  return ReplaceWithEdit(path_, [&](std::string_view text) {
    return PlanProfileWrites(text, section, keys);
  });
}

bool ProfileFile::WriteInOrder(std::span<const ProfileKeyWrite> writes) const {
  if (writes.empty()) return true;
  return ReplaceWithEdit(path_, [&](std::string_view text) {
    std::string written(text);
    for (const ProfileKeyWrite& write : writes) {
      written = ApplyProfileEdit(written, PlanProfileWrite(written, write.section, write.key, write.value));
    }
    return ProfileEdit{0, text.size(), std::move(written)};
  });
}

}  // namespace velkarn
