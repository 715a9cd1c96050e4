/*
 * Decides whether a text names exactly one folder of its own and builds the zone and database
 * paths from names that pass. The staging folder's name is refused as a zone directory and dropped
 * from lists of folder names. A refused name yields nullopt instead of a path.
 */
#include "zones/zone_directory.h"

#include "util/gbk_text.h"

namespace velkarn {

bool IsSingleFolderName(std::string_view name) {
  // The trailing-dot test also refuses "." and "..".
  if (name.empty() || name.back() == '.' || name.back() == ' ') return false;
  // "\" can be the trail byte of a double-byte character, which is no separator.
  for (std::string_view separator : {"\\", "/", ":"}) {
    // FindGbk steps over double-byte characters, so a trail byte equal to "\" is not taken for a
    // separator.
    if (FindGbk(name, separator, 0, false) != std::string_view::npos) return false;
  }
  return true;
}

// Comparison ignores ASCII case only, so ".VELKARN-STAGING" is refused too.
bool IsStagingFolderName(std::string_view name) { return EqualsIgnoringAsciiCase(name, kStagingFolderName); }

std::vector<std::string> ZoneFolderNames(std::vector<std::string> folderNames) {
  std::erase_if(folderNames, [](const std::string& name) { return IsStagingFolderName(name); });
  return folderNames;
}

std::optional<std::string> ZoneDirectoryPath(std::string_view serverRoot, std::string_view dir) {
  if (!IsSingleFolderName(dir) || IsStagingFolderName(dir)) return std::nullopt;
  std::string path(serverRoot);
  path += "\\GameServer\\";
  path += dir;
  return path;
}

std::optional<std::string> ZoneDatabasePath(std::string_view mySqlDir, std::string_view sqlDbName) {
  // The staging folder sits beside data, not inside it, so only the single-folder rule applies
  // here.
  if (!IsSingleFolderName(sqlDbName)) return std::nullopt;
  std::string path(mySqlDir);
  path += "\\data\\";
  path += sqlDbName;
  return path;
}

}  // namespace velkarn
