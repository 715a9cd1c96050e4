/*
 * Wraps the bcrypt API for SHA-256 of a byte string or a whole file and for checking an ECDSA
 * P-256 signature over a digest. Algorithm, hash and key handles live in unique_ptr types with
 * closing deleters, so every early return releases them. Sha256Stream opens its provider and hash
 * in the constructor; a failed start shows up only when Add or Finish finds no hash. Every failure
 * comes back as nullopt or false, without the status code.
 */
#include "platform/crypto.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/wide_text.h"
#include "platform/win32/scoped_handles.h"
#include "platform/win32/win32_headers.h"

#include <bcrypt.h>

namespace velkarn::platform {
namespace {

using win32::AdoptHandle;

struct AlgorithmCloser {
  void operator()(BCRYPT_ALG_HANDLE h) const noexcept { BCryptCloseAlgorithmProvider(h, 0); }
};
struct HashDestroyer {
  void operator()(BCRYPT_HASH_HANDLE h) const noexcept { BCryptDestroyHash(h); }
};
struct KeyDestroyer {
  void operator()(BCRYPT_KEY_HANDLE h) const noexcept { BCryptDestroyKey(h); }
};
using UniqueAlgorithm = std::unique_ptr<void, AlgorithmCloser>;
using UniqueHash = std::unique_ptr<void, HashDestroyer>;
using UniqueKey = std::unique_ptr<void, KeyDestroyer>;

// NTSTATUS success and informational codes are non-negative; warnings and errors have the sign bit
// set.
bool Succeeded(NTSTATUS status) { return status >= 0; }

UniqueAlgorithm OpenAlgorithm(LPCWSTR name) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (!Succeeded(BCryptOpenAlgorithmProvider(&algorithm, name, nullptr, 0))) return nullptr;
  return UniqueAlgorithm(algorithm);
}

// A running SHA-256: fed piece by piece, finished once.
class Sha256Stream {
 public:
  Sha256Stream() : algorithm_(OpenAlgorithm(BCRYPT_SHA256_ALGORITHM)) {
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (algorithm_ &&
        Succeeded(BCryptCreateHash(algorithm_.get(), &hash, nullptr, 0, nullptr, 0, 0))) {
      hash_.reset(hash);
    }
  }

  bool Add(const std::uint8_t* bytes, std::size_t count) {
    if (!hash_) return false;
    while (count > 0) {
      // BCryptHashData takes a ULONG length, so input goes in pieces of at most 2^30 bytes; e.g. 3
      // GiB is hashed as three 1 GiB calls.
      const ULONG piece = static_cast<ULONG>(std::min<std::size_t>(count, 1u << 30));
      // The cast is there only because the API's input pointer isn't const-qualified.
      if (!Succeeded(BCryptHashData(hash_.get(), const_cast<PUCHAR>(bytes), piece, 0))) {
        return false;
      }
      bytes += piece;
      count -= piece;
    }
    return true;
  }

  std::optional<Sha256Digest> Finish() {
    Sha256Digest digest{};
    if (!hash_ ||
        !Succeeded(BCryptFinishHash(hash_.get(), digest.data(), digest.size(), 0))) {
      return std::nullopt;
    }
    return digest;
  }

 private:
  UniqueAlgorithm algorithm_;
  UniqueHash hash_;
};

constexpr DWORD kFileChunkBytes = 64 * 1024;

}  // namespace

std::optional<Sha256Digest> Sha256(std::string_view bytes) {
  Sha256Stream stream;
  if (!stream.Add(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())) {
    return std::nullopt;
  }
  return stream.Finish();
}

std::optional<FileDigest> Sha256OfFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  // Shared read, write and delete access lets the file be hashed while others hold it open.
  auto file = AdoptHandle(CreateFileW(ToWideText(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return std::nullopt;
  Sha256Stream stream;
  std::vector<std::uint8_t> buffer(kFileChunkBytes);
  std::uint64_t size = 0;
  for (;;) {
    DWORD got = 0;
    // A failed read fails the whole digest; a read of zero bytes marks the end of the file.
    if (!ReadFile(file.get(), buffer.data(), kFileChunkBytes, &got, nullptr)) return std::nullopt;
    if (got == 0) break;
    if (!stream.Add(buffer.data(), got)) return std::nullopt;
    size += got;
  }
  const auto digest = stream.Finish();
  if (!digest) return std::nullopt;
  // The size counts the bytes actually hashed, e.g. a 100,000-byte file is read as 65,536 then
  // 34,464 bytes and gives 100,000.
  return FileDigest{*digest, size};
}

bool VerifyEcdsaP256(const Sha256Digest& digest, const std::array<std::uint8_t, 64>& signature,
                     const std::array<std::uint8_t, 64>& publicKey) {
  const UniqueAlgorithm algorithm = OpenAlgorithm(BCRYPT_ECDSA_P256_ALGORITHM);
  if (!algorithm) return false;

  // The public key blob: its header, then X and Y.
  std::array<std::uint8_t, sizeof(BCRYPT_ECCKEY_BLOB) + 64> blob{};
  // The magic marks a P-256 public key and 32 is the byte length of each coordinate, so the
  // 64-byte publicKey must be X followed by Y.
  const BCRYPT_ECCKEY_BLOB header{BCRYPT_ECDSA_PUBLIC_P256_MAGIC, 32};
  std::copy_n(reinterpret_cast<const std::uint8_t*>(&header), sizeof header, blob.begin());
  std::copy(publicKey.begin(), publicKey.end(), blob.begin() + sizeof header);

  BCRYPT_KEY_HANDLE key = nullptr;
  if (!Succeeded(BCryptImportKeyPair(algorithm.get(), nullptr, BCRYPT_ECCPUBLIC_BLOB, &key,
                                     blob.data(), blob.size(), 0))) {
    return false;
  }
  const UniqueKey ownedKey(key);
  // Copies are made because BCryptVerifySignature takes non-const pointers, leaving the caller's
  // arrays as passed.
  Sha256Digest digestCopy = digest;
  std::array<std::uint8_t, 64> signatureCopy = signature;
  // Any failing status, including a signature that doesn't match, gives false without telling
  // which.
  return Succeeded(BCryptVerifySignature(ownedKey.get(), nullptr, digestCopy.data(),
                                         digestCopy.size(), signatureCopy.data(),
                                         signatureCopy.size(), 0));
}

}  // namespace velkarn::platform
