#pragma once
// The rules a ZIP entry's name (already GBK) must pass before it becomes a path below the
// target directory: it stays inside that directory, and Windows keeps every component as
// written (no device, no stream, no trailing dot or blank that the system would drop).

#include <string>
#include <string_view>

namespace velkarn {

struct ZipEntryPath {
  std::string relativePath;  // GBK, "\" between components, no "\" at either end
  bool directory = false;    // the name ends in a separator
  std::string refusal;       // why the name is refused, for the operator; empty: accepted
};

// Checks one GBK name whose components are separated by "/" or "\" (at character
// boundaries: the trail byte of a double-byte character is never a separator). Refused:
// text that is not GBK, the empty name, absolute paths, drive letters and other colons,
// control characters and the characters Windows forbids in names, empty components
// (one trailing separator marks a directory), "..", components ending in "." or a blank,
// and device names (CON, PRN, AUX, NUL, COM0-9, LPT0-9, CONIN$, CONOUT$) in any
// component, any case, with or without an extension.
ZipEntryPath CheckZipEntryPath(std::string_view gbkName);

}  // namespace velkarn
