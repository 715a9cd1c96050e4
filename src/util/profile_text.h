#pragma once
// The text model of Windows-style profile (INI) files over GBK bytes.
//
// Reading follows the Windows profile functions: section and key names compare without
// regard to ASCII case, the first matching section wins, names and values are read with
// surrounding blanks removed and one pair of enclosing quotes stripped, and a missing
// section or key reads as the empty text.
//
// Writing changes only the bytes it must: an existing key keeps its line, its name as
// spelled and its line end, and only the text after "=" is replaced; a missing key is
// added after the last non-blank line of its section; a missing section is appended at
// the end of the text. New lines end with CR LF. Values are written exactly as given.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velkarn {

struct ProfileLine {
  enum class Kind { Blank, Section, Entry, Other };
  Kind kind = Kind::Blank;
  std::string_view name;   // section name or key, without surrounding blanks
  std::string_view value;  // entry value, without surrounding blanks, quotes kept
  std::size_t begin = 0;       // offset of the line's first byte
  std::size_t contentEnd = 0;  // offset of the line end ("\r\n", "\n") or of the text's end
  std::size_t end = 0;         // offset just after the line end
  std::size_t valueBegin = 0;  // offset just after "=", or contentEnd when the line has none
  bool hasEquals = false;
};

// Walks the lines of a profile text in order. The views point into the text.
class ProfileLineReader {
 public:
  // `from` must be the offset of a line start.
  explicit ProfileLineReader(std::string_view text, std::size_t from = 0)
      : text_(text), pos_(from) {}
  bool Next(ProfileLine& line);

 private:
  std::string_view text_;
  std::size_t pos_;
};

// The value as the Windows profile functions give it: one pair of matching enclosing
// quotes (" or ') removed.
std::string_view UnquoteProfileValue(std::string_view value);

std::string ReadProfileValue(std::string_view text, std::string_view section,
                             std::string_view key);

std::vector<std::string> ReadProfileSectionNames(std::string_view text);

// The keys of the first section of that name with their values, as ReadProfileValue gives
// them, in file order; a key listed twice appears once, with its first value, and a line
// without "=" is none.
std::vector<std::pair<std::string, std::string>> ReadProfileSectionEntries(std::string_view text,
                                                                           std::string_view section);

// Setting a key changes one span of the text: `removed` bytes at `offset` give way to
// `inserted`. Writers can stream the three pieces without building the whole new text.
struct ProfileEdit {
  std::size_t offset = 0;
  std::size_t removed = 0;
  std::string inserted;
};

ProfileEdit PlanProfileWrite(std::string_view text, std::string_view section,
                             std::string_view key, std::string_view value);

// Keys of one section and their values, in the order in which they are written.
using ProfileKeyValues = std::span<const std::pair<std::string_view, std::string_view>>;

// Setting several keys of one section as one edit. The text it gives is exactly the text
// that setting the keys one at a time, in order, would give (a key listed twice ends with
// its last value); the edit spans the section, or the text's last line when the section
// is missing.
ProfileEdit PlanProfileWrites(std::string_view text, std::string_view section,
                              ProfileKeyValues keys);

// Removing every line of `key` from the first section of that name; an empty edit when
// there is none. Other lines keep their bytes.
ProfileEdit PlanProfileKeyRemoval(std::string_view text, std::string_view section, std::string_view key);

std::string ApplyProfileEdit(std::string_view text, const ProfileEdit& edit);

// The text after setting `key` of `section` to `value`.
std::string WriteProfileValue(std::string_view text, std::string_view section,
                              std::string_view key, std::string_view value);

}  // namespace velkarn
