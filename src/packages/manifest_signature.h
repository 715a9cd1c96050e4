#pragma once
// The check of a fetched manifest against its detached signature.

#include <string_view>

#include "packages/manifest_signature_status.h"

namespace velkarn {

// Checks that `signatureText` (the text published at "<ManifestAddress>.sig": r followed
// by s in hex) is an ECDSA P-256 signature of the SHA-256 of `manifestBytes`, exactly as
// fetched, under `publicKeyText` (X followed by Y in hex, the setting ManifestPublicKey).
// An empty signature text counts as missing.
ManifestSignatureStatus VerifySignedManifest(std::string_view manifestBytes,
                                             std::string_view signatureText,
                                             std::string_view publicKeyText);

}  // namespace velkarn
