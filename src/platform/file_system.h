#pragma once
// The file system as the console uses it. Paths are GBK text with "\" separators; they
// are converted to the system's wide text at the call. No function throws: failures are
// reported through the result, and on failure output values are untouched and
// LastSystemError() (platform/system_error.h) tells why.

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkarn::platform {

struct PathAttributes {
  bool directory = false;
  bool readOnly = false;
  bool link = false;  // a junction or symbolic link (reparse point)
};

struct DirectoryEntry {
  std::string name;  // name only, not a path
  PathAttributes attributes;
};

// Attributes of an existing path; nullopt when it does not exist. "D:" names the drive.
// When the path exists the last system error is left as it was, so a caller may look a
// path up after another call failed and still report that call's cause.
std::optional<PathAttributes> QueryPathAttributes(const std::string& path);

// The entries that match a search pattern such as "C:\dir\*", in the system's order,
// hidden and system entries included, "." and ".." included when the system lists them.
// nullopt when nothing matches or the folder can't be listed.
std::optional<std::vector<DirectoryEntry>> ListMatchingEntries(const std::string& pattern);

// The first entry that matches a search pattern, or nullopt.
std::optional<DirectoryEntry> FindFirstMatchingEntry(const std::string& pattern);

// Creates one directory; true when it was created or already is a directory.
bool CreateOneDirectory(const std::string& path);
// Removes an empty directory, or a directory link without touching its target.
bool RemoveEmptyDirectory(const std::string& path);
bool DeleteOneFile(const std::string& path);
bool ClearReadOnlyAttribute(const std::string& path);

// The system's folder for temporary files, without a trailing "\"; empty when it has none.
std::string TemporaryFolder();

// The whole content of a file; nullopt when it can't be read.
std::optional<std::string> ReadFileBytes(const std::string& path);

// Replaces the file's content in one move: the bytes go to a temporary file in the same
// folder and are flushed to the disk, then that file replaces the file (retrying briefly
// while another program holds it open). After a crash or a power cut the file holds the
// old bytes or the new ones, never a mix or unwritten blocks. The folder must exist; a
// read-only file is refused. On failure the old file is left as it was and no temporary
// file remains.
// The pieces are written one after the other, so a caller that changes one span of a large
// file need not build the whole new content first.
bool ReplaceFileBytes(const std::string& path, std::initializer_list<std::string_view> pieces);
inline bool ReplaceFileBytes(const std::string& path, std::string_view bytes) {
  return ReplaceFileBytes(path, {bytes});
}

// Moves a file over `target`, replacing a file of that name: one move when both lie on one
// volume, a copy and delete otherwise. false when the target is a folder, is held open or
// can't be replaced; the source then stays.
bool MoveFileReplacing(const std::string& source, const std::string& target);

// Moves a folder with everything in it to `target`, which must not exist, in one step.
// false when the two lie on different volumes, the target exists or a file inside is held
// open; the folder then stays where it was.
bool MoveFolder(const std::string& source, const std::string& target);

// Creates a new empty file with a name no other file has, in the system's folder for
// temporary files, and gives its path; nullopt when none could be made. The caller
// deletes it.
std::optional<std::string> CreateTemporaryFile();

}  // namespace velkarn::platform
