/*
 * Wraps the platform's file-system calls in GBK-aware path handling. Paths are normalised with the
 * path_text helpers, and separators are found by stepping over whole characters. Success is judged
 * from the final state of the disk, so a failure in a single step is not reported on its own.
 */
#include "util/file_utils.h"

#include "platform/file_system.h"
#include "platform/processes.h"
#include "util/gbk_text.h"
#include "util/path_text.h"

namespace velkarn {

bool DirectoryExists(const std::string& path) {
  const auto attributes = platform::QueryPathAttributes(path);
  return attributes && attributes->directory;
}

bool FileExists(const std::string& path) {
  const auto entry = platform::FindFirstMatchingEntry(path);
  return entry && !entry->attributes.directory;
}

bool RemoveDirectoryTree(const std::string& path) {
  const std::string directory = WithTrailingSeparator(path);
  // WithTrailingSeparator never returns empty text, so front() is valid. An empty input becomes
  // "\" and is refused here.
  if (directory.front() == '\\') return false;
  const auto entries = platform::ListMatchingEntries(directory + "*");
  if (!entries) return false;
  for (const auto& entry : *entries) {
    if (entry.name == "." || entry.name == "..") continue;
    const std::string child = directory + entry.name;
    if (entry.attributes.directory && !entry.attributes.link) {
      // The child's result is ignored. A subdirectory left behind keeps this directory non-empty,
      // so the final removal below reports the failure.
      RemoveDirectoryTree(child);
    } else if (entry.attributes.directory) {
      platform::RemoveEmptyDirectory(child);  // removes the link, not what it points to
    } else {
      if (entry.attributes.readOnly) platform::ClearReadOnlyAttribute(child);
      platform::DeleteOneFile(child);
    }
  }
  // Only this removal decides the result, so it is true only when everything inside was deleted
  // first.
  return platform::RemoveEmptyDirectory(directory);
}

bool CreateDirectoryPath(const std::string& path) {
  if (path.size() >= 3) {
    const std::string normalized = WithBackslashes(path);
    bool firstSeparator = true;
    for (std::size_t pos = 0; pos < normalized.size(); pos += GbkCharLength(normalized, pos)) {
      if (normalized[pos] != '\\') continue;
      // The first separator is skipped so that a drive root is not created. Example: "D:\a\b"
      // creates "D:\a" here and then "D:\a\b" below.
      if (!firstSeparator) platform::CreateOneDirectory(normalized.substr(0, pos));
      firstSeparator = false;
    }
    platform::CreateOneDirectory(normalized);
  }
  // Failed creations along the way are ignored; only the final existence check decides the result.
  return DirectoryExists(path.size() >= 3 ? WithBackslashes(path) : path);
}

std::vector<std::string> SubdirectoryNames(const std::string& path) {
  std::vector<std::string> names;
  if (path.empty()) return names;
  const auto entries = platform::ListMatchingEntries(WithTrailingSeparator(path) + "*");
  if (!entries) return names;
  for (const auto& entry : *entries) {
    // Handling events for each entry keeps the window responsive while a large directory is
    // listed.
    platform::HandlePendingWindowEvents();
    if (!entry.attributes.directory || entry.name == "." || entry.name == "..") continue;
    names.push_back(entry.name);
  }
  return names;
}

std::string ContainingDirectory(const std::string& path) {
  if (DirectoryExists(path)) return path;
  return TextUpToLastSeparator(path);
}

}  // namespace velkarn
