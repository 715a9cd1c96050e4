#include "util/profile_text.h"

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

}  // namespace

bool ProfileLineReader::Next(ProfileLine& line) {
  if (pos_ >= text_.size()) return false;
  line = ProfileLine{};
  line.begin = pos_;
  const char* start = text_.data() + pos_;
  const void* newline = std::memchr(start, '\n', text_.size() - pos_);
  line.end = newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - text_.data()) + 1
                     : text_.size();
  line.contentEnd = newline ? line.end - 1 : line.end;
  if (line.contentEnd > line.begin && text_[line.contentEnd - 1] == '\r') --line.contentEnd;
  line.valueBegin = line.contentEnd;
  pos_ = line.end;

  std::string_view content = text_.substr(line.begin, line.contentEnd - line.begin);
  std::string_view trimmed = TrimProfileBlanks(content);
  if (trimmed.empty()) {
    line.kind = ProfileLine::Kind::Blank;
    return true;
  }
  if (trimmed.front() == '[') {
    std::size_t close = FindLastAsciiChar(trimmed, ']');
    if (close == std::string_view::npos) {
      line.kind = ProfileLine::Kind::Other;
    } else {
      line.kind = ProfileLine::Kind::Section;
      line.name = TrimProfileBlanks(trimmed.substr(1, close - 1));
    }
    return true;
  }
  line.kind = ProfileLine::Kind::Entry;
  // "=" is never a GBK trail byte, so a plain search is exact.
  std::size_t equals = content.find('=');
  if (equals == std::string_view::npos) {
    line.name = trimmed;
    return true;
  }
  line.hasEquals = true;
  line.name = TrimProfileBlanks(content.substr(0, equals));
  line.valueBegin = line.begin + equals + 1;
  line.value = TrimProfileBlanks(content.substr(equals + 1));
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
  ProfileLineReader reader(text);
  ProfileLine line;
  bool inSection = false;
  while (reader.Next(line)) {
    if (line.kind == ProfileLine::Kind::Section) {
      if (inSection) break;  // only the first section of that name counts
      inSection = EqualsIgnoringAsciiCase(line.name, section);
    } else if (inSection && line.kind == ProfileLine::Kind::Entry &&
               EqualsIgnoringAsciiCase(line.name, key)) {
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

std::string WriteProfileValue(std::string_view text, std::string_view section,
                              std::string_view key, std::string_view value) {
  ProfileLineReader reader(text);
  ProfileLine line;
  bool inSection = false, sectionFound = false;
  std::size_t insertAt = text.size();
  bool insertAfterUnterminatedLine = false;

  while (reader.Next(line)) {
    if (line.kind == ProfileLine::Kind::Section) {
      if (inSection) break;
      if (EqualsIgnoringAsciiCase(line.name, section)) {
        inSection = sectionFound = true;
      }
    } else if (inSection && line.kind == ProfileLine::Kind::Entry &&
               EqualsIgnoringAsciiCase(line.name, key)) {
      std::string result(text.substr(0, line.hasEquals ? line.valueBegin : line.contentEnd));
      if (!line.hasEquals) result += '=';
      result.append(value);
      result.append(text.substr(line.contentEnd));
      return result;
    }
    if (inSection && line.kind != ProfileLine::Kind::Blank) {
      insertAt = line.end;
      insertAfterUnterminatedLine = text[line.end - 1] != '\n';
    }
  }

  std::string result;
  result.reserve(text.size() + section.size() + key.size() + value.size() + 10);
  if (sectionFound) {
    result.append(text.substr(0, insertAt));
    if (insertAfterUnterminatedLine) result.append(kLineEnd);
  } else {
    result.append(text);
    if (!text.empty() && text.back() != '\n') result.append(kLineEnd);
    result.append("[").append(section).append("]").append(kLineEnd);
  }
  result.append(key).append("=").append(value).append(kLineEnd);
  if (sectionFound) result.append(text.substr(insertAt));
  return result;
}

}  // namespace velkarn
