/*
 * Turns an update service answer into an UpdateCheck. The answer is parsed first, and a service
 * failure is passed on with its message. Otherwise the signature verdict decides whether the
 * newer-version comparison yields an offer. QueryUpdateService fetches the answer and hands it to
 * EvaluateUpdateAnswer.
 */
#include "update/update_check.h"

#include "packages/manifest_signature.h"
#include "net/http_request.h"
#include "update/version_number.h"

namespace velkarn {

UpdateCheck EvaluateUpdateAnswer(std::string_view answerBytes, std::string_view publicKeyText,
                                 std::string_view runningVersion) {
  UpdateCheck check;
  // An empty answer gives the default-constructed check.
  if (answerBytes.empty()) return check;
  auto answer = ParseUpdateAnswer(answerBytes);
  if (!answer) {
    check.status = UpdateCheckStatus::kUnreadableAnswer;
    return check;
  }
  if (answer->failure) {
    check.status = UpdateCheckStatus::kServiceFailure;
    check.serviceMessage = std::move(answer->message);
    return check;
  }
  const bool newer = IsNewerVersion(answer->metadata.version, runningVersion);
  switch (VerifySignedManifest(answer->signedBytes, answer->signatureText, publicKeyText)) {
    case ManifestSignatureStatus::kValid:
      check.status = newer ? UpdateCheckStatus::kOffer : UpdateCheckStatus::kUpToDate;
      check.metadata = std::move(answer->metadata);
      return check;
    case ManifestSignatureStatus::kNoPublicKey:
      // Without a public key, only the version is kept, so no unverified address or hash is handed
      // on.
      check.status = newer ? UpdateCheckStatus::kNoPublicKey : UpdateCheckStatus::kUpToDate;
      if (newer) check.metadata.version = answer->metadata.version;
      return check;
    // Key and signature faults keep no metadata, whatever the versions.
    case ManifestSignatureStatus::kMalformedPublicKey:
      check.status = UpdateCheckStatus::kMalformedPublicKey;
      return check;
    case ManifestSignatureStatus::kMissingSignature:
      check.status = UpdateCheckStatus::kMissingSignature;
      return check;
    case ManifestSignatureStatus::kMalformedSignature:
      check.status = UpdateCheckStatus::kMalformedSignature;
      return check;
    case ManifestSignatureStatus::kWrongSignature:
      check.status = UpdateCheckStatus::kWrongSignature;
      return check;
  }
  // A status outside the listed cases is treated as a wrong signature.
  check.status = UpdateCheckStatus::kWrongSignature;
  return check;
}

UpdateCheck QueryUpdateService(const std::string& serviceAddress, std::string_view publicKeyText,
                               std::string_view runningVersion) {
  // An empty service address sends no request.
  if (serviceAddress.empty()) return {};
  const std::string answer = HttpGetSmallAnswer(VersionQueryAddress(serviceAddress, runningVersion), kUpdateAnswerLimits);
  return EvaluateUpdateAnswer(answer, publicKeyText, runningVersion);
}

}  // namespace velkarn
