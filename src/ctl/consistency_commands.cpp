#include <array>

#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "zones/zone_consistency_reader.h"

namespace velkarn::ctl {
namespace {

const char* KindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::PortClash: return "portClash";
    case FindingKind::DuplicateDir: return "duplicateDir";
    case FindingKind::DuplicateDatabase: return "duplicateDatabase";
    case FindingKind::MissingFolder: return "missingFolder";
    case FindingKind::UnregisteredFolder: return "unregisteredFolder";
    case FindingKind::StaleConfig: return "staleConfig";
  }
  return "";
}

// Every finding of the consistency check; a check with findings is refused (exit 1), so a
// script can stop before starting or deploying.
int CheckCommand(CtlContext& context, const std::vector<std::string>&) {
  ConsoleHost host(context.err);
  const std::vector<ConsistencyFinding> findings = CheckZones(context.Layout());
  Json list = Json::array();
  for (const ConsistencyFinding& finding : findings) {
    Json zones = Json::array();
    for (const std::string& zone : finding.zones) zones.push_back(JsonText(zone));
    list.push_back({{"kind", KindName(finding.kind)},
                    {"zones", std::move(zones)},
                    {"file", JsonText(finding.file)},
                    {"text", JsonText(finding.text)}});
  }
  const OperationResult result = findings.empty()
                                     ? OperationResult::Done()
                                     : OperationResult::Refused("检查发现 " + std::to_string(findings.size()) + " 处问题");
  if (!findings.empty()) host.Tell({ConsistencyReportText(findings), "区服一致性检查", NoticeKind::Plain});
  return FinishCommand(context.out, result, host, {{"findings", std::move(list)}});
}

const std::array<Command, 1> kCommands = {{
    {{"zones", "check"}, "", "检查所有区：端口冲突（含 MsgServer.exe 内的端口）、重复的目录和数据库、目录与登记不符、配置文件与登记不符",
     0, {}, {}, CheckCommand},
}};

}  // namespace

std::span<const Command> ConsistencyCommands() { return kCommands; }

}  // namespace velkarn::ctl
