#pragma once
// File and directory operations the console's actions share. Paths are GBK text with
// "\" separators. None of them shows a message or throws; each reports through its result.

#include <string>
#include <vector>

namespace velkarn {

// True only for an existing directory; "D:" counts when the drive exists.
bool DirectoryExists(const std::string& path);

// Looks the path up as a search pattern: true when the first matching entry is not a
// directory (so a pattern with wildcards answers for its first match).
bool FileExists(const std::string& path);

// Deletes the directory with everything in it and tells whether the directory itself is
// gone. A path whose first "\" is its first character (the empty path among them)
// deletes nothing. Read-only files are deleted too. A junction or symbolic link inside the
// tree is removed as a link: its target is never entered.
bool RemoveDirectoryTree(const std::string& path);

// Creates the directory and every missing parent ("/" counts as "\"); true when the path
// is a directory afterwards. Paths shorter than 3 bytes are not created.
bool CreateDirectoryPath(const std::string& path);

// Names (not paths) of the subdirectories in the order the file system lists them.
// Window events keep being handled while the list is built.
std::vector<std::string> SubdirectoryNames(const std::string& path);

// The working directory for starting `path`: the path itself when it is a directory,
// else its text up to and including the last "\", else the empty text.
std::string ContainingDirectory(const std::string& path);

}  // namespace velkarn
