#include <array>

#include "clienttools/tool_operations.h"
#include "ctl/command_support.h"
#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "platform/processes.h"
#include "settings/server_config.h"

namespace velkarn::ctl {
namespace {

// The tool buttons of the console's page: the GM tool (by the installed package's mark)
// and the hot-update tool, each downloaded when missing and then started.
int ToolCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  const std::string& tool = positionals[0];
  const ToolLinks links{context.Layout(),
                        context.settings.manifestAddress,
                        context.settings.manifestPublicKey,
                        [](const std::string& file) { return platform::ShellStart(file, "", "open"); },
                        [](const std::string& program) { return platform::StartProgram(program, "", "").has_value(); }};
  OperationResult result = OperationResult::Done();
  if (tool == "gm") {
    result = OpenGmTool(GmToolPackageMark(context.Layout()), links, host);
  } else if (tool == "hot-update") {
    result = OpenHotUpdateTool(links, host);
  } else {
    context.err << ShownText("tool 只有 gm、hot-update") << '\n';
    return kUsageExitCode;
  }
  return FinishCommand(context.out, result, host);
}

const std::array<Command, 1> kCommands = {{
    {{"tool"}, "<gm|hot-update>", "老端Gm工具或魔域热更新：缺时先从软件包清单下载，然后启动", 1, {}, {}, ToolCommand},
}};

}  // namespace

std::span<const Command> ToolCommands() { return kCommands; }

}  // namespace velkarn::ctl
