#pragma once
// Conversion between GBK text and the system's UTF-16 text, always with code page 936,
// whatever the machine's ANSI code page is. Used only where a wide system call is made,
// and for UTF-8 (JSON) at the edge of the command line.

#include <optional>
#include <string>
#include <string_view>

namespace velkarn::platform {

// The text as UTF-16; std::wstring keeps the terminating zero behind c_str(), and the
// empty text gives the empty result. Invalid GBK bytes become U+FFFD.
std::wstring ToWideText(std::string_view gbk);

// GBK text up to the first zero character; characters GBK lacks become "?".
std::string FromWideText(std::wstring_view wide);

// The GBK text as UTF-8, when every byte belongs to a GBK character and converting the
// result back gives exactly these bytes; nullopt otherwise. Zero bytes are characters too.
std::optional<std::string> GbkToUtf8(std::string_view gbk);

// The UTF-8 text as GBK, when it is valid UTF-8 and GBK has every one of its characters
// (no look-alike and no "?" stands in); nullopt otherwise.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);

// The GBK text as UTF-8 for showing: a byte that starts no GBK character, or a pair of
// bytes that names none, becomes one U+FFFD.
std::string GbkToUtf8Lossy(std::string_view gbk);

}  // namespace velkarn::platform
