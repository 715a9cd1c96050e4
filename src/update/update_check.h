#pragma once
// The version query: one GET of the update service with the running version, and the
// check of its answer against the signing key of the settings.

#include <string>
#include <string_view>

#include "net/answer_limits.h"
#include "update/update_answer.h"
#include "update/update_check_status.h"

namespace velkarn {

inline constexpr AnswerLimits kUpdateAnswerLimits{.maxBytes = kMaxUpdateAnswerBytes};

// Checks an answer as received (empty: none arrived). An offer needs a valid signature
// under `publicKeyText` (the setting ManifestPublicKey) and a version newer than
// `runningVersion`, compared number by number; a validly signed older or equal version
// (also an old answer sent again) is kUpToDate. Without a key nothing is offered, and the
// operator is told only when the answer names a newer version.
UpdateCheck EvaluateUpdateAnswer(std::string_view answerBytes, std::string_view publicKeyText,
                                 std::string_view runningVersion);

// Sends the version query to `serviceAddress` and checks the answer; blocks until the
// request has ended. An answer that doesn't arrive whole within kUpdateAnswerLimits counts
// as none (kUnreachable).
UpdateCheck QueryUpdateService(const std::string& serviceAddress, std::string_view publicKeyText,
                               std::string_view runningVersion);

}  // namespace velkarn
