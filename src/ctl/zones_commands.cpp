/*
 * Implements the zones command group: listing zones with their deployment state, showing one,
 * adding, modifying or removing one, and rewriting a zone's config. Record keys double as
 * command-line options, matched by lower-case name through kZoneRecordKeys and its member
 * pointers, so each key can be set from the line and printed in JSON. Commands on an existing zone
 * go through OnListedZone, which looks up the section, refuses when it is missing, and lets the
 * work add to the payload. Add builds a fresh record instead. Saving, removing and config writing
 * use the zone operations with options from SavedConfigOptions.
 */
#include <array>

#include "ctl/command_support.h"
#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "zoneconfig/zone_config_writer.h"
#include "zones/zone_deployment_state.h"
#include "zones/zone_listing.h"
#include "zones/new_zone_record.h"
#include "zoneconfig/zone_operations.h"
#include "zones/zone_registry.h"
#include "zones/zone_rules.h"

namespace velkarn::ctl {
namespace {

// The record keys a command line may set, lower case; RunGateIcoIndex is always the zone
// number and can't be set.
std::set<std::string, std::less<>> RecordOptionNames() {
  // Names are lower-cased ASCII, so the command's option set and ApplyRecordOptions agree on one
  // spelling.
  std::set<std::string, std::less<>> names;
  for (const ZoneRecordKey& key : kZoneRecordKeys) {
    if (key.name != "RunGateIcoIndex") names.insert(LowerAscii(key.name));
  }
  return names;
}

// Only add takes --section, the zone number, which isn't a record key.
std::set<std::string, std::less<>> RecordOptionNamesAndSection() {
  auto names = RecordOptionNames();
  names.insert("section");
  return names;
}

Json RecordJson(const ZoneRecord& record) {
  Json json = Json::object();
  for (const ZoneRecordKey& key : kZoneRecordKeys) {
    // Each key points at a ZoneRecord string member, so one loop covers every key. Only SqlDBPass
    // goes through SecretJson.
    const std::string& value = record.*key.field;
    json[std::string(key.name)] = key.name == "SqlDBPass" ? SecretJson(value) : JsonText(value);
  }
  return json;
}

// Show gets the whole record and list gets six columns. Either way, each deployment state is added
// both as text and as its raw value.
Json RowJson(const ZoneRow& row, bool wholeRecord) {
  Json json = {{"section", JsonText(row.section)}};
  if (wholeRecord) {
    Json record = RecordJson(row.record);
    for (auto& [key, value] : record.items()) json[key] = std::move(value);
  } else {
    const ZoneRecord& r = row.record;
    json.update({{"ServerName", JsonText(r.serverName)}, {"AccPort", JsonText(r.accPort)},
                 {"MsgPort", JsonText(r.msgPort)},       {"PointPort", JsonText(r.pointPort)},
                 {"SqlDBName", JsonText(r.sqlDbName)},   {"Dir", JsonText(r.dir)}});
  }
  json["packageLabel"] = JsonText(row.packageLabel);
  json["programState"] = JsonText(DeploymentStateText(row.programDeployed));
  json["programDeployed"] = row.programDeployed;
  json["databaseState"] = JsonText(DeploymentStateText(row.databaseDeployed));
  json["databaseDeployed"] = row.databaseDeployed;
  return json;
}

// Overrides the record's fields with the options given for them.
void ApplyRecordOptions(const CommandLine& line, ZoneRecord& record) {
  for (const ZoneRecordKey& key : kZoneRecordKeys) {
    // Fields whose option is absent keep their value. The lowered RunGateIcoIndex isn't an
    // accepted option, so the option check in RunVelkarnCtl rejects it before this runs.
    if (auto value = line.Option(LowerAscii(key.name))) record.*key.field = *value;
  }
}

int ListZonesCommand(CtlContext& context, const std::vector<std::string>&) {
  ConsoleHost host(context.err);
  Json zones = Json::array();
  for (const ZoneRow& row : ListZones(context.Layout())) zones.push_back(RowJson(row, false));
  return FinishCommand(context.out, OperationResult::Done(), host, {{"zones", std::move(zones)}});
}

// Runs `work` on the zone the section names, or refuses when the registry has none;
// the JSON result names the section, with what `work` adds to `payload`.
template <typename Work>
int OnListedZone(CtlContext& context, const std::string& section, Work work) {
  ConsoleHost host(context.err);
  OperationResult refusal;
  // FindZone fills `refusal` when no row is found. That refusal is then the whole answer, with no
  // section in the payload.
  const auto row = FindZone(context.Layout(), section, refusal);
  if (!row) return FinishCommand(context.out, refusal, host);
  Json payload = {{"section", JsonText(row->section)}};
  const OperationResult result = work(*row, host, payload);
  return FinishCommand(context.out, result, host, std::move(payload));
}

int ShowZone(CtlContext& context, const std::vector<std::string>& positionals) {
  return OnListedZone(context, positionals[0], [](const ZoneRow& row, ConsoleHost&, Json& payload) {
    payload["zone"] = RowJson(row, true);
    return OperationResult::Done();
  });
}

// Values are applied in this order: the auto-fill proposal, then --section and any record options
// over it, then program paths from the directory where none was given. Example: --auto-fill with
// an AccPort option keeps the proposed directory and other ports, and only AccPort changes.
int AddZone(CtlContext& context, const std::vector<std::string>&) {
  const CommandLine& line = context.commandLine;
  const ServerLayout layout = context.Layout();
  ZoneRecord record = NewZoneRecord(context.settings.defaultDatabasePassword);
  std::string zoneNumber;
  if (line.Flag("auto-fill")) {
    const ZoneProposal next = ProposeNextZone(ListZones(layout));
    zoneNumber = next.zoneNumber;
    record.dir = next.dir;
    record.accPort = next.accPort;
    record.msgPort = next.msgPort;
    record.pointPort = next.pointPort;
    record.sqlDbName = next.sqlDbName;
  }
  // Without --auto-fill or --section, the zone number stays empty and is passed to SaveZone as is.
  zoneNumber = line.Option("section").value_or(zoneNumber);
  ApplyRecordOptions(line, record);
  // Choosing a directory in the editor fills the three program paths; so does naming one.
  if (!record.dir.empty()) {
    const ZoneProgramPaths paths = ZoneProgramPathsFor(layout.serverRoot, record.dir);
    if (!line.Option("accserver")) record.accServer = paths.accServer;
    if (!line.Option("msgserver")) record.msgServer = paths.msgServer;
    if (!line.Option("npcserver")) record.npcServer = paths.npcServer;
  }

  ConsoleHost host(context.err);
  FixedZoneConfigOptions options = SavedConfigOptions(context);
  // The payload names the zone number used, even when the save is refused or fails.
  const OperationResult result = SaveZone(layout, {ZoneEditorMode::Add, zoneNumber, record, ""}, options, host);
  return FinishCommand(context.out, result, host, {{"section", JsonText(zoneNumber)}});
}

int ModifyZone(CtlContext& context, const std::vector<std::string>& positionals) {
  return OnListedZone(context, positionals[0], [&](const ZoneRow& row, ConsoleHost& host, Json&) {
    // As the editor in modify mode: the texts as stored, the two switches as the editor
    // starts them ("开启监控" on, "启用双线" off), unless given.
    ZoneRecord record = row.record;
    record.appMonitor = "1";
    record.enabledDouble = "0";
    ApplyRecordOptions(context.commandLine, record);
    FixedZoneConfigOptions options = SavedConfigOptions(context);
    // The stored directory is passed as the fourth field, beside the record, whose Dir option may
    // have changed it.
    return SaveZone(context.Layout(), {ZoneEditorMode::Modify, row.section, record, row.record.dir}, options, host);
  });
}

int RemoveZoneCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  return OnListedZone(context, positionals[0], [&](const ZoneRow& row, ConsoleHost& host, Json&) {
    // Removal is given only the section and its stored directory.
    return RemoveZone(context.Layout(), {row.section, row.record.dir}, host);
  });
}

int WriteConfigCommand(CtlContext& context, const std::vector<std::string>& positionals) {
  return OnListedZone(context, positionals[0], [&](const ZoneRow& row, ConsoleHost& host, Json& payload) {
    // The package label is added before writing, so it is in the answer whatever the write's
    // result.
    payload["packageLabel"] = JsonText(row.packageLabel);
    FixedZoneConfigOptions options = SavedConfigOptions(context);
    return WriteZoneConfigForPackage(context.Layout(), {row.section, row.record.dir}, options, host);
  });
}

// Add takes no positional; its zone number comes from --section or auto-fill. Show, modify, remove
// and write-config each take the section as their one positional.
const std::array<Command, 6> kCommands = {{
    {{"zones", "list"}, "", "列出所有区（DirSet.ini），带部署状态", 0, {}, {}, ListZonesCommand},
    {{"zones", "show"}, "<区号>", "显示一个区的全部设置（密码不显示）", 1, {}, {}, ShowZone},
    {{"zones", "add"},
     "[--auto-fill] --section <区号> --ServerName <名> --Dir <目录> --AccPort <端口> --MsgPort <端口> "
     "--PointPort <端口> [--SqlDBName …] [--其它键 <值>]",
     "增加一个区，同区服编辑器：检查必填项和重复，写 DirSet.ini，建区服目录；--auto-fill 同“一键”",
     0, RecordOptionNamesAndSection(), {"auto-fill"}, AddZone},
    {{"zones", "modify"}, "<区号> [--键 <值>]… [--no-msg-patch] [--no-shell]",
     "修改一个区，同区服编辑器的“修改”：写 DirSet.ini 并重写该区的配置文件", 1, RecordOptionNames(),
     {"no-msg-patch", "no-shell"}, ModifyZone},
    {{"zones", "remove"}, "<区号>", "删除一个区：它的目录和 DirSet.ini 中的小节（数据库保留）", 1, {}, {},
     RemoveZoneCommand},
    {{"zones", "write-config"}, "<区号> [--no-msg-patch] [--no-shell]",
     "按引擎版本写该区的配置文件；外网地址取 Velkarn.ini 中保存的", 1, {}, {"no-msg-patch", "no-shell"},
     WriteConfigCommand},
}};

}  // namespace

std::span<const Command> ZoneCommands() { return kCommands; }

}  // namespace velkarn::ctl
