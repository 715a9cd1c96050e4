#pragma once
// What the version check found, and what the operator is told about it.

#include <string>
#include <string_view>

#include "update/update_answer.h"

namespace velkarn {

enum class UpdateCheckStatus {
  kOffer,               // a validly signed answer names a newer version
  kUpToDate,            // a validly signed answer names this version or an older one
  kServiceFailure,      // the service answered that it could not answer
  kUnreachable,         // no answer arrived
  kUnreadableAnswer,    // an answer arrived that is not the service's
  kNoPublicKey,         // the answer names a newer version, but no key is set to check it
  kMalformedPublicKey,  // the key setting is not 128 hex digits naming a point of the curve
  kMissingSignature,
  kMalformedSignature,
  kWrongSignature,      // the signature does not match the answer under the key
};

struct UpdateCheck {
  UpdateCheckStatus status = UpdateCheckStatus::kUnreachable;
  UpdateMetadata metadata;    // kOffer and kUpToDate: what the signed answer says
  std::string serviceMessage;  // kServiceFailure: the service's text
};

// The text of the box that shows a failed check for 5 seconds; empty for kOffer and
// kUpToDate, which show no failure.
std::string UpdateCheckFailureText(const UpdateCheck& check);

// "你的软件不是最新版本:2.1.0,是否打开官网更新"
std::string UpdateOfferText(std::string_view newestVersion);

}  // namespace velkarn
