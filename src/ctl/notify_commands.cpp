#include <array>

#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "net/notifier.h"

namespace velkarn::ctl {
namespace {

// Sends a test message to NotifyUrl now, with the tries a real one gets, and says whether
// the service took it; the address is shown without its path and query.
int TestCommand(CtlContext& context, const std::vector<std::string>&) {
  ConsoleHost host(context.err);
  const NamedSettings& settings = context.settings;
  const OperationResult sent =
      Report(host,
             SendNotificationNow(settings.notifyUrl, NotifyFormatFrom(settings.notifyFormat),
                                 {"test", "", "这是一条测试通知：区服出现问题时，Velkarn会这样通知您。"}),
             "通知");
  Json payload = Json::object();
  if (!settings.notifyUrl.empty()) payload["address"] = JsonText(ShownNotifyAddress(settings.notifyUrl));
  return FinishCommand(context.out, sent, host, std::move(payload));
}

const std::array<Command, 1> kCommands = {{
    {{"notify", "test"}, "", "向 NotifyUrl 发送一条测试通知（格式按 NotifyFormat），失败时按间隔重试", 0, {}, {},
     TestCommand},
}};

}  // namespace

std::span<const Command> NotifyCommands() { return kCommands; }

}  // namespace velkarn::ctl
