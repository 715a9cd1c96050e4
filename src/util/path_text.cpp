/*
 * Splits and rebuilds path texts around "\" separators found with FindLastAsciiChar. This keeps
 * the trail byte 0x5C of a double-byte character from splitting a name. Device names are checked
 * with ASCII-only case folding.
 */
#include "util/path_text.h"

#include <array>

#include "util/gbk_text.h"

namespace velkarn {

std::string TextUpToLastSeparator(std::string_view path) {
  const std::size_t last = FindLastAsciiChar(path, '\\');
  // Example: "D:\a\b.txt" gives "D:\a\", while "b.txt" gives the empty text.
  return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string FileNamePart(std::string_view path) {
  const std::size_t last = FindLastAsciiChar(path, '\\');
  return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

bool IsWindowsDeviceName(std::string_view name) {
  static constexpr std::array<std::string_view, 26> kDevices = {
      "con",  "prn",  "aux",  "nul",  "conin$", "conout$", "com0", "com1", "com2",
      "com3", "com4", "com5", "com6", "com7",   "com8",    "com9", "lpt0", "lpt1",
      "lpt2", "lpt3", "lpt4", "lpt5", "lpt6",   "lpt7",    "lpt8", "lpt9"};
  // Only the text before the first dot is compared, so "Con.txt" and "nul.tar.gz" both match,
  // while "com10" does not.
  std::string_view base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);  // "con .txt" opens CON
  for (std::string_view device : kDevices) {
    if (EqualsIgnoringAsciiCase(base, device)) return true;
  }
  return false;
}

std::string WithTrailingSeparator(std::string_view path) {
  std::string result(path);
  // A final byte of 0x5C that is a trail byte is not a separator, so one is still appended. An
  // empty path becomes "\".
  if (path.empty() || FindLastAsciiChar(path, '\\') != path.size() - 1) result += '\\';
  return result;
}

std::string WithBackslashes(std::string_view path) {
  std::string result(path);
  for (std::size_t pos = 0; pos < result.size(); pos += GbkCharLength(result, pos)) {
    if (result[pos] == '/') result[pos] = '\\';
  }
  return result;
}

}  // namespace velkarn
