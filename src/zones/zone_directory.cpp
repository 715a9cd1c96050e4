#include "zones/zone_directory.h"

#include "util/gbk_text.h"

namespace velkarn {

std::optional<std::string> ZoneDirectoryPath(std::string_view serverRoot, std::string_view dir) {
  if (dir.empty() || dir.back() == '.' || dir.back() == ' ') return std::nullopt;
  // "\" can be the trail byte of a double-byte character, which is no separator.
  for (std::string_view separator : {"\\", "/", ":"}) {
    if (FindGbk(dir, separator, 0, false) != std::string_view::npos) return std::nullopt;
  }
  std::string path(serverRoot);
  path += "\\GameServer\\";
  path += dir;
  return path;
}

}  // namespace velkarn
