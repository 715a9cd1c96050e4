#pragma once
// Conversion between GBK text and the system's UTF-16 text, always with code page 936,
// whatever the machine's ANSI code page is. Used only where a wide system call is made.

#include <string>
#include <string_view>

namespace velkarn::platform {

// The text as UTF-16; std::wstring keeps the terminating zero behind c_str(), and the
// empty text gives the empty result. Invalid GBK bytes become U+FFFD.
std::wstring ToWideText(std::string_view gbk);

// GBK text up to the first zero character; characters GBK lacks become "?".
std::string FromWideText(std::wstring_view wide);

}  // namespace velkarn::platform
