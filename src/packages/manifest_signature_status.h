#pragma once
// Whether a fetched manifest may be used: its detached signature checked against the
// public key of the setting ManifestPublicKey. A manifest that fails counts as unreachable.

#include <string>

namespace velkarn {

enum class ManifestSignatureStatus {
  kValid,
  kNoPublicKey,         // the setting is empty
  kMalformedPublicKey,  // the setting is not 128 hex digits naming a point of the curve
  kMissingSignature,    // no signature text arrived
  kMalformedSignature,  // the signature text is not 128 hex digits and a line end
  kWrongSignature,      // the signature does not match the manifest under the key
};

// What the operator is told about a manifest that can't be used; empty for kValid.
std::string ManifestSignatureFailureText(ManifestSignatureStatus status);

}  // namespace velkarn
