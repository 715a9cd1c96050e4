#include <array>

#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "net/echo_page.h"

namespace velkarn::ctl {
namespace {

// The public address as the console detects it at start-up, from the echo page of the
// settings (AddressEchoUrl). An empty answer is a failure: no page, or no address in it.
int AddressCommand(CtlContext& context, const std::vector<std::string>&) {
  ConsoleHost host(context.err);
  const std::string& echoUrl = context.settings.addressEchoUrl;
  const std::string address = DetectExternalAddress(echoUrl);
  const OperationResult result =
      address.empty() ? OperationResult::Failed("未能从外网IP查询页取得地址", echoUrl, "") : OperationResult::Done();
  if (!result.IsDone()) host.Tell({DescribeResult(result), "错误", NoticeKind::Error});
  return FinishCommand(context.out, result, host, {{"address", JsonText(address)}, {"echoUrl", JsonText(echoUrl)}});
}

const std::array<Command, 1> kCommands = {{
    {{"address"}, "", "检测本机的外网IP（设置 AddressEchoUrl 的查询页）", 0, {}, {}, AddressCommand},
}};

}  // namespace

std::span<const Command> AddressCommands() { return kCommands; }

}  // namespace velkarn::ctl
