#pragma once
// Hex text of the manifest's signature and public key. Both are 64 bytes written as 128
// hex digits (either letter case): the signature as r followed by s, the public key as the
// point's X followed by Y, each 32 bytes big-endian.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkarn {

using SignatureBytes = std::array<std::uint8_t, 64>;
using PublicKeyBytes = std::array<std::uint8_t, 64>;

// The bytes of `text` read as exactly 2 × N hex digits; nullopt for any other character
// or length.
template <std::size_t N>
std::optional<std::array<std::uint8_t, N>> HexToBytes(std::string_view text);

// Lower-case hex digits of `bytes`.
std::string BytesToHex(const std::uint8_t* bytes, std::size_t count);

// The signature file's text: 128 hex digits, optionally followed by one line end
// ("\n" or "\r\n"). nullopt for anything else.
std::optional<SignatureBytes> ParseSignatureText(std::string_view text);

// The public key setting: 128 hex digits; ASCII and full-width blanks at both ends are
// ignored. nullopt for anything else.
std::optional<PublicKeyBytes> ParsePublicKeyText(std::string_view text);

}  // namespace velkarn
