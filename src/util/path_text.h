#pragma once
// Path texts split the GBK way: a trail byte 0x5C inside a double-byte character (乗 is
// 81 5C) is not a separator.

#include <string>
#include <string_view>

namespace velkarn {

// The text up to and including the last "\" separator, or the empty text without one.
std::string TextUpToLastSeparator(std::string_view path);

// The text after the last "\" separator: the file name of a path (the whole text without one).
std::string FileNamePart(std::string_view path);

// The path with one "\" separator at its end (added when it has none).
std::string WithTrailingSeparator(std::string_view path);

// Whether Windows opens a device for this file or folder name (CON, PRN, AUX, NUL, COM0-9,
// LPT0-9, CONIN$, CONOUT$), whatever its extension, letter case or blanks before the dot.
bool IsWindowsDeviceName(std::string_view name);

// The path with every "/" separator turned into "\".
std::string WithBackslashes(std::string_view path);

}  // namespace velkarn
