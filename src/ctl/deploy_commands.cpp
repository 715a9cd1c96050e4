#include <array>

#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "packages/zip_extraction.h"

namespace velkarn::ctl {
namespace {

// The console's safe extraction: every refused entry is a line on standard error and in
// the result, and any refusal makes the result failed.
int ExtractCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  ConsoleHost host(context.err);
  const ZipExtraction extraction = ExtractZipArchive(positionals[0], positionals[1], host);
  Json refused = Json::array();
  for (const RefusedZipEntry& entry : extraction.refused) {
    refused.push_back({{"name", JsonText(entry.name)}, {"reason", JsonText(entry.reason)}});
  }
  return FinishCommand(context.out, extraction.result, host,
                                    {{"archive", JsonText(positionals[0])},
                                     {"directory", JsonText(positionals[1])},
                                     {"refused", std::move(refused)}});
}

const std::array<Command, 1> kCommands = {{
    {{"extract"}, "<ZIP文件> <目录>",
     "把 ZIP 解压到目录，同控制台：目录外的路径、设备名、链接等条目一律拒绝；有被拒绝的条目时退出码为 2", 2, {}, {},
     ExtractCommand},
}};

}  // namespace

std::span<const Command> DeployCommands() { return kCommands; }

}  // namespace velkarn::ctl
