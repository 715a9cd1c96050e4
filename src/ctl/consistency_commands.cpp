/*
 * Two velkarnctl commands over every zone's files. The first is a consistency check that lists
 * each finding. The second is an address change that plans the new public address for each zone,
 * rewrites the files through the console host and then stores the address in Velkarn.ini. Both
 * print one JSON result through FinishCommand, which gathers the notices told on the error stream.
 * The table at the end gives each command's words, options and flags, and ConsistencyCommands
 * hands that table out as a span.
 */
#include <array>

#include "ctl/command_support.h"
#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "net/echo_page.h"
#include "net/ipv4_address.h"
#include "settings/network_settings.h"
#include "zoneconfig/zone_address_change.h"
#include "zoneconfig/zone_consistency_reader.h"

namespace velkarn::ctl {
namespace {

// Maps a finding kind to the camel-case name used in the JSON "kind" field; a value outside the
// listed cases falls out of the switch and gets an empty name.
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
  // Any finding makes the result a refusal, so the exit code is 1. For example, three findings
  // give a reason counting 3 and exit 1, while none gives done and exit 0.
  const OperationResult result = findings.empty()
                                     ? OperationResult::Done()
                                     : OperationResult::Refused("检查发现 " + std::to_string(findings.size()) + " 处问题");
  // The full report goes to the error stream only when there is something to report, and because
  // it is told as a notice it also lands in the JSON "notices".
  if (!findings.empty()) host.Tell({ConsistencyReportText(findings), "区服一致性检查", NoticeKind::Plain});
  return FinishCommand(context.out, result, host, {{"findings", std::move(list)}});
}

// The zones' files rewritten for a new public address: the one given, or the one detected
// from AddressEchoUrl; the second address and the writers' choices come from the saved
// settings. The command line answers yes, so the values that change are printed first.
int ChangeAddressCommand(CtlContext& context, const std::vector<std::string>&) {
  ConsoleHost host(context.err);
  FixedZoneConfigOptions saved = SavedConfigOptions(context);
  std::string address;
  // A given --address wins over detection. DottedQuadAddress gives the accepted form or nothing,
  // and an invalid address ends the command at once with exit 1, before any file is planned or
  // touched.
  if (const auto given = context.commandLine.Option("address")) {
    const auto valid = DottedQuadAddress(*given);
    if (!valid) {
      const OperationResult refused = OperationResult::Refused("--address 不是IPv4地址（如 1.2.3.4）：" + *given);
      host.Tell({refused.reason, "更新外网IP", NoticeKind::Error});
      return FinishCommand(context.out, refused, host);
    }
    address = *valid;
  } else {
    // Without --address the address is asked of the echo URL from the settings; an empty answer
    // counts as detection failing and is refused just below.
    address = DetectExternalAddress(context.settings.addressEchoUrl);
  }
  if (address.empty()) {
    const OperationResult refused = OperationResult::Refused("未能检测到外网IP，可用 --address 给出");
    host.Tell({refused.reason, "更新外网IP", NoticeKind::Error});
    return FinishCommand(context.out, refused, host);
  }
  // The options are rebuilt so that the first address is the new one, while the second address and
  // both writer choices stay as saved.
  FixedZoneConfigOptions options(address, saved.ExternalAddress2(), saved.MsgPortPatchSelected(),
                                 saved.ShellFilesSelected());
  const AddressChangePlan plan = PlanAddressChange(context.Layout(), address, options.ExternalAddress2());
  const OperationResult result = ChangeZoneAddresses(context.Layout(), plan, options, host);
  // The address is saved only when the rewrite is done and some zone was planned. The file is read
  // again so its other values are kept, and a failed save becomes the result and skips the changed
  // list.
  if (result.IsDone() && !plan.zones.empty()) {
    NetworkSettings network = ReadNetworkSettings(context.networkSettingsPath);
    network.address1 = address;
    if (const OperationResult stored = SaveNetworkSettings(context.networkSettingsPath, network); !stored.IsDone()) {
      return FinishCommand(context.out, stored, host);
    }
  }
  Json values = Json::array();
  // Each planned value becomes one entry with section and key joined by a slash plus the old and
  // new text. The list is printed even when the rewrite was refused or failed.
  for (const AddressValue& value : plan.values) {
    values.push_back({{"zone", JsonText(value.zone)},
                      {"file", JsonText(value.file)},
                      {"key", JsonText(value.section + "/" + value.key)},
                      {"old", JsonText(value.current)},
                      {"new", JsonText(value.wanted)}});
  }
  return FinishCommand(context.out, result, host, {{"address", JsonText(address)}, {"changed", std::move(values)}});
}

// Neither command takes positionals; change-address declares address as taking a value and the two
// writer switches as flags.
const std::array<Command, 2> kCommands = {{
    {{"zones", "check"}, "", "检查所有区：端口冲突（含 MsgServer.exe 内的端口）、重复的目录和数据库、目录与登记不符、配置文件与登记不符",
     0, {}, {}, CheckCommand},
    {{"zones", "change-address"}, "[--address IP] [--no-msg-patch] [--no-shell]",
     "重新检测外网IP（或用给出的），重写地址不同的各区配置文件，并存入 Velkarn.ini", 0, {"address"},
     {"no-msg-patch", "no-shell"}, ChangeAddressCommand},
}};

}  // namespace

std::span<const Command> ConsistencyCommands() { return kCommands; }

}  // namespace velkarn::ctl
