#pragma once
// The file steps of a self-update: moving the running program file out of its folder and
// having the system delete it at the next restart. Paths are GBK. No function throws; on
// failure LastSystemError() (platform/system_error.h) tells why.

#include <optional>
#include <string>
#include <string_view>

namespace velkarn::platform {

struct MovedAwayFile {
  std::string path;             // the file's new path in the temporary folder
  bool deletedAtRestart = false;  // the system took the mark for deletion at restart
};

// Asks the system for a new, unique file name in its temporary folder beginning with
// `prefix` (at most three characters are used), moves `path` onto it (replacing the
// empty file the name was reserved with; copied when the move crosses volumes), then marks
// the moved file for deletion at the next restart. A running program's file can be moved
// this way. nullopt when no name could be had or the move failed: the file then stays
// where it was, and the reserved name is deleted again.
std::optional<MovedAwayFile> MoveFileAwayUntilRestart(const std::string& path, std::string_view prefix);

// Ends the system's current internet browsing session, which drops the cookies held only
// in memory, and deletes the files "*.txt" of the user's cookie folder (the "Cookies"
// value of the user's shell folders), read-only ones too. Failures are ignored: no folder,
// no files, a file that can't be deleted.
void ClearBrowserCookies();

}  // namespace velkarn::platform
