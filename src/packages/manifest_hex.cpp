/*
 * Converts between bytes and hex text. One fixed-length reader serves both the archive digest (32
 * bytes) and the signature and key (64 bytes). The two parsers differ only in what they strip
 * before reading.
 */
#include "packages/manifest_hex.h"

#include "util/gbk_text.h"

namespace velkarn {
namespace {

// Value of one hex digit, or -1.
int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view WithoutOneLineEnd(std::string_view text) {
  // "\r\n" is tested first so that both bytes go. Only one line end is removed, so "\n\n" leaves
  // 129 characters and fails.
  if (text.ends_with("\r\n")) return text.substr(0, text.size() - 2);
  if (text.ends_with('\n')) return text.substr(0, text.size() - 1);
  return text;
}

}  // namespace

template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> HexToBytes(std::string_view text) {
  if (text.size() != 2 * N) return std::nullopt;
  std::array<std::uint8_t, N> bytes{};
  for (std::size_t i = 0; i < N; ++i) {
    const int high = HexDigitValue(text[2 * i]);
    const int low = HexDigitValue(text[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // High digit first: "a7" gives 10 × 16 + 7 = 167.
    bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return bytes;
}

// The template is defined only in this file, so these two sizes are the only ones other files can
// link against.
template std::optional<std::array<std::uint8_t, 32>> HexToBytes<32>(std::string_view);
template std::optional<std::array<std::uint8_t, 64>> HexToBytes<64>(std::string_view);

std::string BytesToHex(const std::uint8_t* bytes, std::size_t count) {
  constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * count);
  for (std::size_t i = 0; i < count; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0x0F];
  }
  return hex;
}

std::optional<SignatureBytes> ParseSignatureText(std::string_view text) {
  return HexToBytes<64>(WithoutOneLineEnd(text));
}

std::optional<PublicKeyBytes> ParsePublicKeyText(std::string_view text) {
  return HexToBytes<64>(TrimBlanks(text));
}

}  // namespace velkarn
