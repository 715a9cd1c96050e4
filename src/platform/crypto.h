#pragma once
// SHA-256 and ECDSA P-256 signature checks, through the system's cryptography provider.
// No function throws; failures are a nullopt or a false.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkarn::platform {

using Sha256Digest = std::array<std::uint8_t, 32>;

struct FileDigest {
  Sha256Digest sha256{};
  std::uint64_t size = 0;  // bytes hashed
};

// SHA-256 of `bytes`; nullopt when the provider fails.
std::optional<Sha256Digest> Sha256(std::string_view bytes);

// SHA-256 and size of a file (GBK path), read in chunks so that memory use does not depend
// on the file's size. nullopt when the file can't be read or the provider fails.
std::optional<FileDigest> Sha256OfFile(const std::string& path);

// True when `signature` (r followed by s, 32 bytes each, big-endian) is a valid ECDSA
// P-256 signature of `digest` under the public key X followed by Y (32 bytes each,
// big-endian). False for a wrong signature, a key that is not a point of the curve, or a
// provider failure.
bool VerifyEcdsaP256(const Sha256Digest& digest, const std::array<std::uint8_t, 64>& signature,
                     const std::array<std::uint8_t, 64>& publicKey);

}  // namespace velkarn::platform
