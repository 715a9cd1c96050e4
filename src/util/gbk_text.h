#pragma once
// Byte-level rules for GBK text held in std::string: character boundaries, ASCII-only
// case folding, and blank trimming. A GBK character is one byte below 0x80, or a lead
// byte 0x81..0xFE followed by a trail byte 0x40..0xFE (not 0x7F). Trail bytes overlap
// ASCII ('\\', '[', ']', letters), so every scan that looks for ASCII characters must
// step over whole characters.

#include <cstddef>
#include <string>
#include <string_view>

namespace velkarn {

// Bytes taken by the character that starts at `pos` (1 or 2). A lead byte without a
// valid trail byte counts as a single byte.
std::size_t GbkCharLength(std::string_view text, std::size_t pos);

// ASCII letters fold to lower case; double-byte characters stay as they are.
std::string FoldAsciiCase(std::string_view text);

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Position of the first occurrence of `pattern` at a character boundary at or after
// `from`, or npos. Case folding applies to ASCII letters only.
std::size_t FindGbk(std::string_view text, std::string_view pattern, std::size_t from,
                    bool ignoreAsciiCase);

// Position of the last `c` (an ASCII character) that is not the trail byte of a
// double-byte character, or npos.
std::size_t FindLastAsciiChar(std::string_view text, char c);

// Removes ASCII spaces and GBK full-width spaces (A1 A1) from both ends.
std::string_view TrimBlanks(std::string_view text);

}  // namespace velkarn
