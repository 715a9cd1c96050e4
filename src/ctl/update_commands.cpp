#include <array>

#include "update/product_version.h"
#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "packages/manifest_hex.h"
#include "update/update_check.h"

namespace velkarn::ctl {
namespace {

const char* StatusName(UpdateCheckStatus status) {
  switch (status) {
    case UpdateCheckStatus::kOffer: return "offer";
    case UpdateCheckStatus::kUpToDate: return "no update";
    case UpdateCheckStatus::kServiceFailure: return "service-failure";
    case UpdateCheckStatus::kUnreachable: return "unreachable";
    case UpdateCheckStatus::kUnreadableAnswer: return "unreadable-answer";
    case UpdateCheckStatus::kNoPublicKey: return "no-public-key";
    case UpdateCheckStatus::kMalformedPublicKey: return "malformed-public-key";
    case UpdateCheckStatus::kMissingSignature: return "missing-signature";
    case UpdateCheckStatus::kMalformedSignature: return "malformed-signature";
    case UpdateCheckStatus::kWrongSignature: return "wrong-signature";
  }
  return "wrong-signature";
}

// What the console's start-up check finds, with the same query and the same checks; it
// downloads and changes nothing. An offer or no update is done; an answer whose signature
// or key doesn't hold is refused; no answer, an unreadable one or the service's failure
// answer is a failure. What the console would show in its 5-second box goes to the error
// stream.
int CheckCommand(CtlContext& context, const std::vector<std::string>&) {
  ConsoleHost host(context.err);
  const std::string& address = context.settings.updateServiceAddress;
  const UpdateCheck check = QueryUpdateService(address, context.settings.manifestPublicKey, kVersionText);

  OperationResult result = OperationResult::Done();
  switch (check.status) {
    case UpdateCheckStatus::kOffer:
      host.Tell({UpdateOfferText(check.metadata.version), "友情提醒", NoticeKind::Plain});
      break;
    case UpdateCheckStatus::kUpToDate:
      break;
    case UpdateCheckStatus::kServiceFailure:
    case UpdateCheckStatus::kUnreachable:
    case UpdateCheckStatus::kUnreadableAnswer:
      result = OperationResult::Failed(UpdateCheckFailureText(check), address, "");
      break;
    default:
      result = OperationResult::Refused(UpdateCheckFailureText(check));
      break;
  }
  if (!result.IsDone()) host.Tell({UpdateCheckFailureText(check), "友情提醒", NoticeKind::Plain});

  Json offer = nullptr;
  if (check.status == UpdateCheckStatus::kOffer) {
    const UpdateMetadata& metadata = check.metadata;
    offer = {{"version", JsonText(metadata.version)},
             {"address", JsonText(metadata.address)},
             {"size", metadata.size},
             {"sha256", BytesToHex(metadata.sha256.data(), metadata.sha256.size())}};
  }
  return FinishCommand(context.out, result, host,
                       {{"serviceAddress", JsonText(address)},
                        {"runningVersion", JsonText(kVersionText)},
                        {"status", StatusName(check.status)},
                        {"update", std::move(offer)}});
}

const std::array<Command, 1> kCommands = {{
    {{"update", "check"}, "", "向更新服务查询新版本并核对签名（只查询，不更新）", 0, {}, {}, CheckCommand},
}};

}  // namespace

std::span<const Command> UpdateCommands() { return kCommands; }

}  // namespace velkarn::ctl
