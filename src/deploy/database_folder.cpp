/*
 * Gives a database folder path only for a name that FolderNameRefusal accepts, so the path is one
 * folder directly inside the data folder.
 */
#include "deploy/database_folder.h"

#include "deploy/deletion_guard_rules.h"

namespace velkarn {

std::optional<std::string> DatabaseFolderPath(const ServerLayout& layout, std::string_view sqlDbName) {
  if (!FolderNameRefusal(sqlDbName).empty()) return std::nullopt;
  return layout.DatabaseFolder(sqlDbName);
}

}  // namespace velkarn
