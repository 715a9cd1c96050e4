/*
 * Works out the backup folder from the setting or from the MySQL folder, and compares paths by
 * splitting them into names the way Windows resolves them. Paths are walked one GBK character at a
 * time, so the second byte of a double-byte character that equals '\' or '/' is not taken as a
 * separator.
 */
#include "deploy/database_backup_folder.h"

#include <vector>

#include "util/gbk_text.h"

namespace velkarn {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The text without the separators at its end (a trail byte that looks like "\" stays).
std::string_view WithoutTrailingSeparators(std::string_view path) {
  // The last byte is removed only when FindLastAsciiChar finds it at the end as a character of its
  // own; a GBK trail byte stops the loop and stays.
  while (!path.empty() && IsSeparator(path.back()) &&
         (FindLastAsciiChar(path, path.back()) == path.size() - 1)) {
    path.remove_suffix(1);
  }
  return path;
}

bool IsDriveName(std::string_view text) {
  return text.size() == 2 && text[1] == ':' &&
         ((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z'));
}

// The names of a path as Windows resolves them, ASCII letters folded.
std::vector<std::string> ResolvedNames(std::string_view path) {
  std::vector<std::string> names;
  std::string name;
  const auto endName = [&names, &name] {
    // Trailing dots and blanks are stripped only from ordinary names, so "." and ".." keep their
    // meaning; a name of only dots, such as "...", becomes empty and is dropped.
    if (name != "." && name != "..") {
      while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    }
    if (name == "..") {
      // A ".." with no name before it is dropped and cannot climb above the first name.
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(FoldAsciiCase(name));
    }
    name.clear();
  };
  for (std::size_t pos = 0; pos < path.size();) {
    const std::size_t length = GbkCharLength(path, pos);
    if (length == 1 && IsSeparator(path[pos])) {
      endName();
    } else {
      name.append(path.substr(pos, length));
    }
    pos += length;
  }
  endName();
  return names;
}

}  // namespace

std::string DatabaseBackupFolderFor(std::string_view mySqlDir, std::string_view setting) {
  if (!setting.empty()) {
    const std::string_view folder = WithoutTrailingSeparators(setting);
    // A setting made only of separators, such as "\", is kept as written instead of becoming
    // empty.
    return std::string(folder.empty() ? setting : folder);
  }
  const std::string_view mySql = WithoutTrailingSeparators(mySqlDir);
  if (mySql.empty()) return {};
  if (IsDriveName(mySql)) return std::string(mySql) + "\\MySQLBackup";
  return std::string(mySql) + "Backup";
}

std::string DatabaseBackupFolder(const ServerLayout& layout) {
  return DatabaseBackupFolderFor(layout.mySqlDir, layout.databaseBackupDir);
}

std::string OldDatabaseBackupFolder(const ServerLayout& layout) { return layout.mySqlDir + "\\backup"; }

bool FolderLiesWithin(std::string_view path, std::string_view folder) {
  const std::vector<std::string> folderNames = ResolvedNames(folder);
  const std::vector<std::string> pathNames = ResolvedNames(path);
  // For example, "C:\a\b\..\c" resolves to c:, a, c and so lies within "C:/A/".
  if (folderNames.empty() || pathNames.size() < folderNames.size()) return false;
  for (std::size_t i = 0; i < folderNames.size(); ++i) {
    if (pathNames[i] != folderNames[i]) return false;
  }
  return true;
}

}  // namespace velkarn
