#include "util/path_text.h"

#include "util/gbk_text.h"

namespace velkarn {

std::string TextUpToLastSeparator(std::string_view path) {
  const std::size_t last = FindLastAsciiChar(path, '\\');
  return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string WithTrailingSeparator(std::string_view path) {
  std::string result(path);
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
