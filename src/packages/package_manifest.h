#pragma once
// Fetching the package manifest: the document at ManifestAddress and its detached signature
// at the same address followed by ".sig". A manifest is used only when the signature holds
// under the public key of the settings; otherwise it counts as unreachable and every entry
// reads empty.

#include <string>
#include <string_view>

#include "packages/manifest.h"
#include "packages/manifest_signature_status.h"
#include "net/answer_limits.h"
#include "operations/operation_host.h"

namespace velkarn {

// A manifest lists a few dozen packages in a few KiB; a megabyte leaves room to spare.
inline constexpr AnswerLimits kManifestLimits{.maxBytes = 1024 * 1024};
// A signature is one line of 128 hex digits.
inline constexpr AnswerLimits kManifestSignatureLimits{.maxBytes = 4096};

struct FetchedManifest {
  bool reached = false;  // the manifest's address answered with a body
  ManifestSignatureStatus signature = ManifestSignatureStatus::kMissingSignature;
  std::string bytes;     // the document as received (GBK)
  std::string section;   // the manifest section; empty unless reached and validly signed
};

// One GET of the manifest and one of its signature; a signature address that answers with
// an error status counts as no signature. A manifest that doesn't arrive whole within
// kManifestLimits counts as not reached, a signature beyond kManifestSignatureLimits as no
// signature. Blocks until both requests end.
FetchedManifest FetchManifest(const std::string& address, std::string_view publicKeyText);

// The manifest section as the download callers use it. A manifest that arrived but can't
// be trusted is told to the operator here, once; an unreachable one is not (the download
// of its empty address fails and says so).
std::string FetchManifestSection(const std::string& address, std::string_view publicKeyText,
                                 OperationHost& host);

}  // namespace velkarn
