// Feeds arbitrary bytes to the profile-file reader and writer. Besides not crashing, the
// reader and the snapshot must agree with a plain line-by-line reading, and a write must read back the
// value it wrote and keep every section of the file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "util/gbk_text.h"
#include "util/profile_snapshot.h"
#include "util/profile_text.h"

namespace {

// The plain reading: every line in order, the first section of the name, its first key.
// The reader under test skips ahead to section headers; both must agree.
std::string ReadByWalkingEveryLine(std::string_view text, std::string_view section,
                                   std::string_view key) {
  velkarn::ProfileLineReader reader(text);
  velkarn::ProfileLine line;
  bool inSection = false;
  while (reader.Next(line)) {
    if (line.kind == velkarn::ProfileLine::Kind::Section) {
      if (inSection) break;
      inSection = velkarn::EqualsIgnoringAsciiCase(line.name, section);
    } else if (inSection && line.kind == velkarn::ProfileLine::Kind::Entry &&
               velkarn::EqualsIgnoringAsciiCase(line.name, key)) {
      return std::string(velkarn::UnquoteProfileValue(line.value));
    }
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // The first line names the section and key to touch; the rest is the file.
  const std::size_t split = input.find('\n');
  const std::string_view head = split == std::string_view::npos ? input : input.substr(0, split);
  const std::string_view text = split == std::string_view::npos ? "" : input.substr(split + 1);
  const std::size_t colon = head.find(':');
  const std::string_view section = head.substr(0, colon);
  const std::string_view key = colon == std::string_view::npos ? "k" : head.substr(colon + 1);

  const auto sectionsBefore = velkarn::ReadProfileSectionNames(text);
  const std::string expected = ReadByWalkingEveryLine(text, section, key);
  if (velkarn::ReadProfileValue(text, section, key) != expected) std::abort();
  const velkarn::ProfileSnapshot snapshot(text);
  if (snapshot.Value(section, key) != expected || snapshot.SectionNames() != sectionsBefore)
    std::abort();

  // Names with line breaks, brackets, "=" or blanks at their ends can't round-trip.
  for (char c : std::string(section) + std::string(key)) {
    if (c == '\r' || c == '\n' || c == '[' || c == ']' || c == '=' || c == ' ' || c == '\t' ||
        c == '\v' || c == '\f' || c == '"' || c == '\'')
      return 0;
  }
  if (key.empty()) return 0;
  // A section name ending in a lone lead byte would swallow its closing bracket.
  for (std::size_t pos = 0; pos < section.size();) {
    const std::size_t n = velkarn::GbkCharLength(section, pos);
    if (n == 1 && static_cast<unsigned char>(section[pos]) >= 0x81 && pos + 1 == section.size())
      return 0;
    pos += n;
  }
  const std::string value = "v1";
  const std::string written = velkarn::WriteProfileValue(text, section, key, value);
  if (velkarn::ReadProfileValue(written, section, key) != value) std::abort();
  // Every section stays; a missing one is appended.
  auto sectionsAfter = velkarn::ReadProfileSectionNames(written);
  if (sectionsAfter.size() == sectionsBefore.size() + 1) sectionsAfter.pop_back();
  if (sectionsAfter != sectionsBefore) std::abort();
  return 0;
}
