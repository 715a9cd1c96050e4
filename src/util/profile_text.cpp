#include "util/profile_text.h"

#include <algorithm>
#include <cstring>

#include "util/gbk_text.h"

namespace velkarn {
namespace {

bool IsProfileBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view TrimProfileBlanks(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && IsProfileBlank(text[begin])) ++begin;
  while (end > begin && IsProfileBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

constexpr std::string_view kLineEnd = "\r\n";

// Offset of the first line at or after `from` (a line start) whose first non-blank byte
// is "[", or npos. Searching for "[" skips the body of long files quickly; a "[" counts
// only when nothing but blanks stands between it and the start of its line, which also
// rules out a "[" that is the trail byte of a double-byte character.
std::size_t NextBracketLine(std::string_view text, std::size_t from) {
  for (std::size_t bracket = text.find('[', from); bracket != std::string_view::npos;
       bracket = text.find('[', bracket + 1)) {
    std::size_t lineStart = bracket;
    while (lineStart > from && IsProfileBlank(text[lineStart - 1])) --lineStart;
    if (lineStart == from || text[lineStart - 1] == '\n') return lineStart;
  }
  return std::string_view::npos;
}

// The line that starts the first section named `section`, or npos.
std::size_t FindSectionLine(std::string_view text, std::string_view section, ProfileLine& header) {
  for (std::size_t at = NextBracketLine(text, 0); at != std::string_view::npos;
       at = NextBracketLine(text, header.end)) {
    ProfileLineReader reader(text, at);
    reader.Next(header);
    if (header.kind == ProfileLine::Kind::Section && EqualsIgnoringAsciiCase(header.name, section)) {
      return at;
    }
  }
  return std::string_view::npos;
}

// The span [first, second) of the text that setting keys of `section` can change; it starts
// at a line start. For an existing section it runs from the header of the first section of
// that name to the next section's header or the text's end; for a missing one it is the
// text's last line, behind which the section is appended. Writes planned on the span alone
// give the same bytes as writes planned on the whole text: the text before it holds no
// section of that name, and the text after it starts with a section header on a line of
// its own, which ends the section for every later write too.
std::pair<std::size_t, std::size_t> SectionWriteSpan(std::string_view text,
                                                     std::string_view section) {
  ProfileLine line;
  const std::size_t header = FindSectionLine(text, section, line);
  if (header == std::string_view::npos) {
    const std::size_t lastNewline = text.rfind('\n');
    return {lastNewline == std::string_view::npos ? 0 : lastNewline + 1, text.size()};
  }
  ProfileLineReader reader(text, line.end);
  while (reader.Next(line)) {
    if (line.kind == ProfileLine::Kind::Section) return {header, line.begin};
  }
  return {header, text.size()};
}

}  // namespace

bool ProfileLineReader::Next(ProfileLine& line) {
  if (pos_ >= text_.size()) return false;
  line = ProfileLine{};
  const char* const data = text_.data();
  const char* const textEnd = data + text_.size();
  const char* const begin = data + pos_;
  // One pass finds the first non-blank byte, the first "=" and the line end. "=" is never
  // a GBK trail byte, so it needs no character stepping.
  const char* first = begin;
  while (first < textEnd && IsProfileBlank(*first)) ++first;
  const char* equals = nullptr;
  const char* cursor = first;
  for (; cursor < textEnd && *cursor != '\n'; ++cursor) {
    if (*cursor == '=' && !equals) equals = cursor;
  }
  line.begin = pos_;
  line.end = static_cast<std::size_t>(cursor - data) + (cursor < textEnd ? 1 : 0);
  line.contentEnd = static_cast<std::size_t>(cursor - data);
  if (line.contentEnd > line.begin && text_[line.contentEnd - 1] == '\r') --line.contentEnd;
  line.valueBegin = line.contentEnd;
  pos_ = line.end;

  const std::size_t firstAt = static_cast<std::size_t>(first - data);
  if (firstAt >= line.contentEnd) {
    line.kind = ProfileLine::Kind::Blank;
    return true;
  }
  const std::string_view rest = TrimProfileBlanks(text_.substr(firstAt, line.contentEnd - firstAt));
  if (rest.front() == '[') {
    const std::size_t close = FindLastAsciiChar(rest, ']');
    if (close == std::string_view::npos) {
      line.kind = ProfileLine::Kind::Other;
    } else {
      line.kind = ProfileLine::Kind::Section;
      line.name = TrimProfileBlanks(rest.substr(1, close - 1));
    }
    return true;
  }
  line.kind = ProfileLine::Kind::Entry;
  const std::size_t equalsAt = equals ? static_cast<std::size_t>(equals - data) : line.contentEnd;
  if (equalsAt >= line.contentEnd) {
    line.name = rest;
    return true;
  }
  line.hasEquals = true;
  line.name = TrimProfileBlanks(text_.substr(firstAt, equalsAt - firstAt));
  line.valueBegin = equalsAt + 1;
  line.value = TrimProfileBlanks(text_.substr(line.valueBegin, line.contentEnd - line.valueBegin));
  return true;
}

std::string_view UnquoteProfileValue(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

std::string ReadProfileValue(std::string_view text, std::string_view section,
                             std::string_view key) {
  ProfileLine line;
  if (FindSectionLine(text, section, line) == std::string_view::npos) return {};
  ProfileLineReader reader(text, line.end);
  while (reader.Next(line) && line.kind != ProfileLine::Kind::Section) {
    if (line.kind == ProfileLine::Kind::Entry && EqualsIgnoringAsciiCase(line.name, key)) {
      return std::string(UnquoteProfileValue(line.value));
    }
  }
  return {};
}

std::vector<std::string> ReadProfileSectionNames(std::string_view text) {
  std::vector<std::string> names;
  ProfileLineReader reader(text);
  ProfileLine line;
  while (reader.Next(line)) {
    if (line.kind == ProfileLine::Kind::Section) names.emplace_back(line.name);
  }
  return names;
}

std::vector<std::pair<std::string, std::string>> ReadProfileSectionEntries(std::string_view text,
                                                                           std::string_view section) {
  std::vector<std::pair<std::string, std::string>> entries;
  ProfileLine line;
  if (FindSectionLine(text, section, line) == std::string_view::npos) return entries;
  ProfileLineReader reader(text, line.end);
  while (reader.Next(line) && line.kind != ProfileLine::Kind::Section) {
    if (line.kind != ProfileLine::Kind::Entry || !line.hasEquals) continue;
    const bool listed = std::any_of(entries.begin(), entries.end(),
                                    [&](const auto& entry) { return EqualsIgnoringAsciiCase(entry.first, line.name); });
    if (!listed) entries.emplace_back(line.name, UnquoteProfileValue(line.value));
  }
  return entries;
}

ProfileEdit PlanProfileKeyRemoval(std::string_view text, std::string_view section, std::string_view key) {
  ProfileLine line;
  if (FindSectionLine(text, section, line) == std::string_view::npos) return {};
  const std::size_t bodyBegin = line.end;
  std::size_t bodyEnd = text.size();
  std::string kept;
  bool removed = false;
  ProfileLineReader reader(text, bodyBegin);
  while (reader.Next(line)) {
    if (line.kind == ProfileLine::Kind::Section) {
      bodyEnd = line.begin;
      break;
    }
    if (line.kind == ProfileLine::Kind::Entry && EqualsIgnoringAsciiCase(line.name, key)) {
      removed = true;
    } else {
      kept.append(text.substr(line.begin, line.end - line.begin));
    }
  }
  if (!removed) return {};
  return {bodyBegin, bodyEnd - bodyBegin, std::move(kept)};
}

ProfileEdit PlanProfileWrite(std::string_view text, std::string_view section,
                             std::string_view key, std::string_view value) {
  ProfileEdit edit;
  ProfileLine line;
  if (FindSectionLine(text, section, line) == std::string_view::npos) {
    edit.offset = text.size();
    if (!text.empty() && text.back() != '\n') edit.inserted.append(kLineEnd);
    edit.inserted.append("[").append(section).append("]").append(kLineEnd);
    edit.inserted.append(key).append("=").append(value).append(kLineEnd);
    return edit;
  }

  // A new key goes after the section's last non-blank line.
  std::size_t insertAt = line.end;
  bool insertAfterUnterminatedLine = text[line.end - 1] != '\n';
  ProfileLineReader reader(text, line.end);
  while (reader.Next(line) && line.kind != ProfileLine::Kind::Section) {
    if (line.kind == ProfileLine::Kind::Entry && EqualsIgnoringAsciiCase(line.name, key)) {
      if (line.hasEquals) {
        return {line.valueBegin, line.contentEnd - line.valueBegin, std::string(value)};
      }
      std::string inserted("=");
      inserted.append(value);
      return {line.contentEnd, 0, std::move(inserted)};
    }
    if (line.kind != ProfileLine::Kind::Blank) {
      insertAt = line.end;
      insertAfterUnterminatedLine = text[line.end - 1] != '\n';
    }
  }
  edit.offset = insertAt;
  if (insertAfterUnterminatedLine) edit.inserted.append(kLineEnd);
  edit.inserted.append(key).append("=").append(value).append(kLineEnd);
  return edit;
}

ProfileEdit PlanProfileWrites(std::string_view text, std::string_view section,
                              ProfileKeyValues keys) {
  const auto [begin, end] = SectionWriteSpan(text, section);
  std::string span(text.substr(begin, end - begin));
  for (const auto& [key, value] : keys) {
    const ProfileEdit edit = PlanProfileWrite(span, section, key, value);
    span.replace(edit.offset, edit.removed, edit.inserted);
  }
  return {begin, end - begin, std::move(span)};
}

std::string ApplyProfileEdit(std::string_view text, const ProfileEdit& edit) {
  std::string result;
  result.reserve(text.size() - edit.removed + edit.inserted.size());
  result.append(text.substr(0, edit.offset));
  result.append(edit.inserted);
  result.append(text.substr(edit.offset + edit.removed));
  return result;
}

std::string WriteProfileValue(std::string_view text, std::string_view section,
                              std::string_view key, std::string_view value) {
  return ApplyProfileEdit(text, PlanProfileWrite(text, section, key, value));
}

}  // namespace velkarn
