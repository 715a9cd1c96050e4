/*
 * Turns one stored ZIP entry name into a relative path for the target directory, or into a refusal
 * with a reason for the operator. The whole name must be well-formed GBK before anything else is
 * checked, because the later walks step over characters with GbkCharLength. Forbidden single-byte
 * characters are looked for only outside double-byte characters. The name is then split at
 * separators and each component is checked, and the accepted ones are joined with "\".
 */
#include "packages/zip_entry_path.h"

#include <vector>

#include "util/gbk_text.h"
#include "util/path_text.h"

namespace velkarn {
namespace {

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// Every byte from 0x80 up starts a double-byte character with a valid trail byte.
bool IsWellFormedGbk(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) continue;
    if (!IsLeadByte(c) || i + 1 == text.size() ||
        !IsTrailByte(static_cast<unsigned char>(text[i + 1])))
      return false;
    ++i;
  }
  return true;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The components between separators, split at character boundaries.
std::vector<std::string_view> SplitComponents(std::string_view name) {
  std::vector<std::string_view> components;
  std::size_t start = 0;
  for (std::size_t pos = 0; pos < name.size();) {
    // Stepping by whole characters means the 0x5C trail byte of a double-byte character never
    // splits a component.
    const std::size_t n = GbkCharLength(name, pos);
    if (n == 1 && IsSeparator(name[pos])) {
      components.push_back(name.substr(start, pos - start));
      start = pos + 1;
    }
    pos += n;
  }
  // The text after the last separator is always added. So "a/b/" gives "a", "b" and "".
  components.push_back(name.substr(start));
  return components;
}

// Whether `test` holds for a single-byte character of `name`.
template <typename Test>
bool HasSingleByteChar(std::string_view name, Test test) {
  for (std::size_t pos = 0; pos < name.size();) {
    const std::size_t n = GbkCharLength(name, pos);
    if (n == 1 && test(static_cast<unsigned char>(name[pos]))) return true;
    pos += n;
  }
  return false;
}

// A refused result carries an empty path and directory false.
ZipEntryPath Refused(std::string reason) { return {{}, false, std::move(reason)}; }

}  // namespace

ZipEntryPath CheckZipEntryPath(std::string_view name) {
  if (!IsWellFormedGbk(name)) return Refused("条目名称不是有效的GBK文字");
  if (name.empty()) return Refused("条目名称为空");
  if (IsSeparator(name.front())) return Refused("条目名称是绝对路径");
  if (HasSingleByteChar(name, [](unsigned char c) { return c == ':'; }))
    return Refused("条目名称含有盘符或冒号");
  if (HasSingleByteChar(name, [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
    return Refused("条目名称含有控制字符");
  if (HasSingleByteChar(name, [](unsigned char c) {
        return c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*';
      }))
    return Refused("条目名称含有Windows不允许的字符");

  std::vector<std::string_view> components = SplitComponents(name);
  // Only one trailing empty component marks a directory. For "a//" the components are "a", "" and
  // "", so one "" is dropped and the other is refused below. For "dir/sub\f.txt" the result is
  // "dir\sub\f.txt".
  const bool directory = components.size() > 1 && components.back().empty();
  if (directory) components.pop_back();
  std::string path;
  for (std::string_view component : components) {
    if (component.empty()) return Refused("条目名称中有空的部分");
    if (component == "..") return Refused("条目名称含有“..”，会落在目标目录之外");
    // A lone "." also ends in "." and is refused here.
    if (component.back() == '.' || component.back() == ' ')
      return Refused("条目名称中有以点或空格结尾的部分");
    if (IsWindowsDeviceName(component)) return Refused("条目名称含有设备名“" + std::string(component) + "”");
    if (!path.empty()) path += '\\';
    path += component;
  }
  return {std::move(path), directory, {}};
}

}  // namespace velkarn
