#include <array>

#include "clienttools/patch_builder.h"
#include "ctl/command_support.h"
#include "ctl/commands.h"
#include "ctl/json_output.h"

namespace velkarn::ctl {
namespace {

// Builds the patch as the page's start button does, with the saved source patch given on
// the command line. The pauses are slept as given. A failed download of the DLL package
// asks whether to fetch it by hand; naming the command answers yes, so the build ends
// there instead of packing a patch without its DLLs.
int PatchBuildCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  const auto version = FindPatchVersion(positionals[0]);
  if (!version) {
    context.err << ShownText("没有这个补丁版本：" + positionals[0] + "（可选 898、345、164X）") << '\n';
    return kUsageExitCode;
  }
  ConsoleHost host(context.err);
  const PatchBuildInputs inputs{context.Layout(),
                                version,
                                positionals[1],
                                context.settings.manifestAddress,
                                context.settings.manifestPublicKey,
                                context.settings.rarProgramPath};
  const OperationResult result = BuildPatch(inputs, host);
  return FinishCommand(context.out, result, host,
                       {{"version", JsonText(version->name)},
                        {"patch", JsonText(PatchOutputPath(inputs.layout.serverRoot, *version))}});
}

}  // namespace

const std::array<Command, 1> kPatchCommands = {{
    {{"patch", "build"}, "<898|345|164X> <原补丁.zip>",
     "制作客户端补丁：解压原补丁，叠加该版本的DLL补丁包，打包为 WEB\\<版本>patch.zip（898 用 RarProgramPath 的 rar）",
     2, {}, {}, PatchBuildCommand},
}};

std::span<const Command> PatchCommands() { return kPatchCommands; }

}  // namespace velkarn::ctl
