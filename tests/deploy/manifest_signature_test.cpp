/*
 * Tests ECDSA P-256 checking of a manifest. platform::VerifyEcdsaP256 checks a SHA-256 digest
 * against a 64-byte signature and a 64-byte public key. VerifySignedManifest parses the signature
 * and key texts, hashes the manifest bytes as they stand and returns a ManifestSignatureStatus.
 * kManifest, kPublicKey and kSignature form one matching set, so the failing cases each change one
 * of them.
 */
#include "packages/manifest_signature.h"

#include <gtest/gtest.h>

#include <string>

#include "packages/manifest_hex.h"
#include "platform/crypto.h"

namespace velkarn {
namespace {

// A manifest signed with a throwaway key pair made for these tests by tools/manifest
// (make-key.sh, sign.sh); the key signs nothing else.
const std::string kManifest =
    "[start]\r\n[dowload4] http://127.0.0.1:8080/345.zip [/dowload4]\r\n\xC4\xA7\xD3\xF2\r\n"
    "[end]\r\n";
// 128 hex digits: the 64-byte point, given without an 04 prefix.
const std::string kPublicKey =
    "695d5cba084ce60d45bcdd240dd018f080050daf986aa69c8b465e4f1af0f46f"
    "61aebfb0deb8c21d880f1c5c5fa4160404fcd6d87e6bcba61d35453bc0ba1b7a";
// 128 hex digits ending in one line feed, which ParseSignatureText allows.
const std::string kSignature =
    "7d32f4c3c06c6e744c873edf206234681545a24bf04bc1e14ede56fed80f0ac6"
    "428437e00c218a784e5236a45bb02ef32f5a16eee362b395ad9cd107a655be63\n";
// A public key that is a valid point of the curve but not the signer's: the generator.
const std::string kOtherPublicKey =
    "6b17d1f2e12c4247f8bce6e563a440f277037d812deb33a0f4a13945d898c296"
    "4fe342e2fe1a7f9b8ee7eb4a7c0f9e162bce33576b315ececbb6406837bf51f5";

// The text with the hex digit at `index` changed.
std::string WithDigitChanged(std::string text, std::size_t index) {
  // Changes a '0' to '1' and any other character to '0', so the character at index always differs.
  text[index] = text[index] == '0' ? '1' : '0';
  return text;
}

TEST(VerifyEcdsaP256Test, AcceptsTheSignatureOfTheDigestUnderItsKeyOnly) {
  const auto digest = platform::Sha256(kManifest);
  ASSERT_TRUE(digest);
  const auto key = ParsePublicKeyText(kPublicKey);
  const auto signature = ParseSignatureText(kSignature);
  ASSERT_TRUE(key && signature);
  EXPECT_TRUE(platform::VerifyEcdsaP256(*digest, *signature, *key));

  // Flipping one bit of the digest, of the signature or of the last byte of the key must each make
  // verification fail.
  auto otherDigest = *digest;
  otherDigest[31] ^= 1;
  EXPECT_FALSE(platform::VerifyEcdsaP256(otherDigest, *signature, *key));
  auto otherSignature = *signature;
  otherSignature[0] ^= 0x80;
  EXPECT_FALSE(platform::VerifyEcdsaP256(*digest, otherSignature, *key));
  const auto otherKey = ParsePublicKeyText(kOtherPublicKey);
  ASSERT_TRUE(otherKey);
  EXPECT_FALSE(platform::VerifyEcdsaP256(*digest, *signature, *otherKey));
  PublicKeyBytes notOnTheCurve = *key;
  notOnTheCurve[63] ^= 1;
  EXPECT_FALSE(platform::VerifyEcdsaP256(*digest, *signature, notOnTheCurve));
  EXPECT_FALSE(platform::VerifyEcdsaP256(*digest, *signature, PublicKeyBytes{}));
}

TEST(VerifySignedManifestTest, TellsWhyAManifestCannotBeUsed) {
  struct Case {
    const char* name;
    std::string manifest;
    std::string signature;
    std::string key;
    ManifestSignatureStatus status;
  };
  // The key is checked before the signature, so with neither the status is kNoPublicKey. Key text
  // of blanks only counts as no key, empty signature text as missing, and text that is not 128
  // digits as malformed.
  const Case cases[] = {
      {"signed", kManifest, kSignature, kPublicKey, ManifestSignatureStatus::kValid},
      {"signature without line end", kManifest, kSignature.substr(0, 128), kPublicKey,
       ManifestSignatureStatus::kValid},
      {"key between blanks", kManifest, kSignature, " " + kPublicKey + " ",
       ManifestSignatureStatus::kValid},
      {"one byte of the manifest changed", WithDigitChanged(kManifest, 41), kSignature,
       kPublicKey, ManifestSignatureStatus::kWrongSignature},
      {"line ends changed", "[start]\n[dowload4] http://127.0.0.1:8080/345.zip [/dowload4]\n"
                            "\xC4\xA7\xD3\xF2\n[end]\n",
       kSignature, kPublicKey, ManifestSignatureStatus::kWrongSignature},
      {"empty manifest", "", kSignature, kPublicKey, ManifestSignatureStatus::kWrongSignature},
      {"signature changed", kManifest, WithDigitChanged(kSignature, 100), kPublicKey,
       ManifestSignatureStatus::kWrongSignature},
      {"another key", kManifest, kSignature, kOtherPublicKey,
       ManifestSignatureStatus::kWrongSignature},
      {"no signature", kManifest, "", kPublicKey, ManifestSignatureStatus::kMissingSignature},
      {"an error page instead of the signature", kManifest, "<html>404</html>", kPublicKey,
       ManifestSignatureStatus::kMalformedSignature},
      {"signature cut short", kManifest, kSignature.substr(0, 120), kPublicKey,
       ManifestSignatureStatus::kMalformedSignature},
      {"no key", kManifest, kSignature, "", ManifestSignatureStatus::kNoPublicKey},
      {"blank key", kManifest, kSignature, "  ", ManifestSignatureStatus::kNoPublicKey},
      {"key cut short", kManifest, kSignature, kPublicKey.substr(2),
       ManifestSignatureStatus::kMalformedPublicKey},
      {"128 hex digits that are no point of the curve", kManifest, kSignature, WithDigitChanged(kPublicKey, 127),
       ManifestSignatureStatus::kMalformedPublicKey},
      {"no key and no signature", kManifest, "", "", ManifestSignatureStatus::kNoPublicKey},
  };
  // The manifest is hashed byte for byte, so LF instead of CRLF and an empty manifest both give
  // kWrongSignature, not a parse error. A key of 128 digits that is no curve point gives
  // kMalformedPublicKey, not kWrongSignature.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(VerifySignedManifest(c.manifest, c.signature, c.key), c.status);
  }
}

}  // namespace
}  // namespace velkarn
