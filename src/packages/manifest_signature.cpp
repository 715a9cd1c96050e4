/*
 * Decides whether a manifest may be used by checking, in order, the key setting, the signature
 * text and then the ECDSA verification. It returns the first failure found.
 */
#include "packages/manifest_signature.h"

#include "packages/manifest_hex.h"
#include "packages/p256_curve.h"
#include "platform/crypto.h"
#include "util/gbk_text.h"

namespace velkarn {

ManifestSignatureStatus VerifySignedManifest(std::string_view manifestBytes,
                                             std::string_view signatureText,
                                             std::string_view publicKeyText) {
  // A blank setting is reported as absent before any parsing, so it is not reported as a malformed
  // key.
  if (TrimBlanks(publicKeyText).empty()) return ManifestSignatureStatus::kNoPublicKey;
  const auto publicKey = ParsePublicKeyText(publicKeyText);
  if (!publicKey || !IsP256CurvePoint(*publicKey)) return ManifestSignatureStatus::kMalformedPublicKey;
  if (signatureText.empty()) return ManifestSignatureStatus::kMissingSignature;
  const auto signature = ParseSignatureText(signatureText);
  if (!signature) return ManifestSignatureStatus::kMalformedSignature;
  const auto digest = platform::Sha256(manifestBytes);
  // A digest that can't be computed is reported the same way as a signature that doesn't match.
  if (!digest || !platform::VerifyEcdsaP256(*digest, *signature, *publicKey)) {
    return ManifestSignatureStatus::kWrongSignature;
  }
  return ManifestSignatureStatus::kValid;
}

}  // namespace velkarn
