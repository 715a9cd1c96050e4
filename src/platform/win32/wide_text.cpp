#include "platform/wide_text.h"

#include <climits>

#include "platform/win32/win32_headers.h"

namespace velkarn::platform {
namespace {

constexpr UINT kGbkCodePage = 936;
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

// `text` in code page `codePage` as UTF-16; with MB_ERR_INVALID_CHARS in `flags`, nullopt
// when a byte sequence names no character.
std::optional<std::wstring> Widen(UINT codePage, DWORD flags, std::string_view text) {
  if (text.empty()) return std::wstring();
  if (text.size() > INT_MAX) return std::nullopt;
  const int length = static_cast<int>(text.size());
  const int needed = MultiByteToWideChar(codePage, flags, text.data(), length, nullptr, 0);
  if (needed <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(needed), L'\0');
  if (MultiByteToWideChar(codePage, flags, text.data(), length, wide.data(), needed) != needed)
    return std::nullopt;
  return wide;
}

// `wide` in code page `codePage`; `usedDefault` (only for code pages other than UTF-8)
// tells whether a character had to be replaced.
std::optional<std::string> Narrow(UINT codePage, DWORD flags, std::wstring_view wide,
                                  BOOL* usedDefault) {
  if (wide.empty()) return std::string();
  if (wide.size() > INT_MAX) return std::nullopt;
  const int length = static_cast<int>(wide.size());
  const int needed = WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0,
                                         nullptr, usedDefault);
  if (needed <= 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(needed), '\0');
  if (WideCharToMultiByte(codePage, flags, wide.data(), length, text.data(), needed, nullptr,
                          usedDefault) != needed)
    return std::nullopt;
  return text;
}

// GBK for `wide`, nullopt when a character is missing from GBK (no look-alike either).
std::optional<std::string> ExactGbk(std::wstring_view wide) {
  BOOL usedDefault = FALSE;
  std::optional<std::string> gbk = Narrow(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide, &usedDefault);
  if (usedDefault) return std::nullopt;
  return gbk;
}

// The bytes of the GBK character that starts `gbk`: two for a lead byte followed by a
// byte that can trail it, else one.
std::size_t CharacterSize(std::string_view gbk) {
  const auto lead = static_cast<unsigned char>(gbk[0]);
  if (lead < 0x81 || lead > 0xFE || gbk.size() < 2) return 1;
  const auto trail = static_cast<unsigned char>(gbk[1]);
  return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

}  // namespace

std::wstring ToWideText(std::string_view gbk) {
  return Widen(kGbkCodePage, 0, gbk).value_or(std::wstring());
}

std::string FromWideText(std::wstring_view wide) {
  wide = wide.substr(0, wide.find(L'\0'));
  return Narrow(kGbkCodePage, 0, wide, nullptr).value_or(std::string());
}

std::optional<std::string> GbkToUtf8(std::string_view gbk) {
  const std::optional<std::wstring> wide = Widen(kGbkCodePage, MB_ERR_INVALID_CHARS, gbk);
  if (!wide) return std::nullopt;
  const std::optional<std::string> back = ExactGbk(*wide);
  if (!back || *back != gbk) return std::nullopt;
  return Narrow(CP_UTF8, WC_ERR_INVALID_CHARS, *wide, nullptr);
}

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
  const std::optional<std::wstring> wide = Widen(CP_UTF8, MB_ERR_INVALID_CHARS, utf8);
  if (!wide) return std::nullopt;
  std::optional<std::string> gbk = ExactGbk(*wide);
  if (!gbk || Widen(kGbkCodePage, MB_ERR_INVALID_CHARS, *gbk) != wide) return std::nullopt;
  return gbk;
}

std::string GbkToUtf8Lossy(std::string_view gbk) {
  if (std::optional<std::string> exact = GbkToUtf8(gbk)) return *std::move(exact);
  std::string utf8;
  while (!gbk.empty()) {
    const std::size_t size = CharacterSize(gbk);
    const std::optional<std::string> character = GbkToUtf8(gbk.substr(0, size));
    utf8 += character ? std::string_view(*character) : kReplacementUtf8;
    gbk.remove_prefix(size);
  }
  return utf8;
}

}  // namespace velkarn::platform
