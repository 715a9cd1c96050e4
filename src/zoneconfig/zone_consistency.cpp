/*
 * Checks the zones' registry records and deployed files for conflicts. These are ports claimed
 * twice, directories or databases shared by zones, folders registered but missing or present but
 * unregistered, and file values that differ from the record. CheckZoneConsistency runs each finder
 * over the same snapshots, appending to one list in a fixed order. ExpectedValues is the one table
 * that both FindStaleConfig and CheckedConfigFiles walk, so a new row both checks its key and asks
 * for its file. The public helpers filter and format the findings.
 */
#include "zoneconfig/zone_consistency.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <set>
#include <unordered_map>

#include "util/gbk_text.h"
#include "util/profile_snapshot.h"
#include "util/text_rules.h"

namespace velkarn {
namespace {

// Findings that come from the registry cite this path, which is relative to the server root like
// ZoneFile's results.
constexpr char kRegistryFile[] = "config\\DirSet.ini";
constexpr char kSyconfigFile[] = "\\syconfig.ini";

// Dir "z2" and \syconfig.ini give GameServer\z2\syconfig.ini; an empty relative part gives the
// zone folder itself.
std::string ZoneFile(const ZoneSnapshot& zone, std::string_view relative) {
  return "GameServer\\" + zone.record.dir + std::string(relative);
}

std::string ZoneName(std::string_view section) { return std::string(section) + "区"; }

// A key the writers fill from the record, with the value the registry gives it.
struct ExpectedValue {
  CheckedConfigKey where;
  std::function<std::string(const ZoneRecord&)> value;
};

// Reads a string member through a pointer to member, so each table row names the record field it
// expects.
std::string Field(const ZoneRecord& record, std::string ZoneRecord::*field) { return record.*field; }

// Built on the first call as a function-local static and shared by every later call. The row order
// is the order in which one zone's stale findings are reported.
const std::vector<ExpectedValue>& ExpectedValues() {
  using R = ZoneRecord;
  // The two derived syconfig.ini ports add to AccPort read as a number: AccPort 7000 expects 列表端口
  // 7500 and 补包端口 7800.
  static const std::vector<ExpectedValue> values = {
      {{"\\ACCServer\\config.ini", "System", "LOGINLISTENPORT"}, [](const R& r) { return Field(r, &R::accPort); }},
      {{"\\ACCServer\\config.ini", "System", "MsgPort"}, [](const R& r) { return Field(r, &R::msgPort); }},
      {{"\\ACCServer\\config.ini", "System", "POINTLISTENPORT"}, [](const R& r) { return Field(r, &R::pointPort); }},
      {{"\\ACCServer\\config.ini", "System", "SERVER_TITLE"}, [](const R& r) { return Field(r, &R::dir); }},
      {{"\\ACCServer\\account.ini", "Account1", "MSGPORT"}, [](const R& r) { return Field(r, &R::msgPort); }},
      {{"\\ACCServer\\account.ini", "Account1", "AccountDB"}, [](const R& r) { return Field(r, &R::sqlDbName); }},
      {{"\\ACCServer\\account.ini", "Account1", "AccountDBPort"}, [](const R& r) { return Field(r, &R::sqlDbPort); }},
      {{"\\Gameserver\\config.ini", "GameServer", "GAMESERVER_PORT"}, [](const R& r) { return Field(r, &R::msgPort); }},
      {{"\\Gameserver\\config.ini", "Database", "DB_NAME"}, [](const R& r) { return Field(r, &R::sqlDbName); }},
      {{"\\Gameserver\\shell.ini", "AccountServer", "ACCOUNT_PORT"}, [](const R& r) { return Field(r, &R::pointPort); }},
      {{"\\Gameserver\\shell.ini", "Database", "DB_DB"}, [](const R& r) { return Field(r, &R::sqlDbName); }},
      {{kSyconfigFile, "服务器配置", "ACC端口"}, [](const R& r) { return Field(r, &R::accPort); }},
      {{kSyconfigFile, "服务器配置", "列表端口"}, [](const R& r) { return std::to_string(TextToNumber(r.accPort) + 500); }},
      {{kSyconfigFile, "服务器配置", "补包端口"}, [](const R& r) { return std::to_string(TextToNumber(r.accPort) + 800); }},
      {{kSyconfigFile, "数据库配置", "my_表"}, [](const R& r) { return Field(r, &R::sqlDbName); }},
  };
  return values;
}

// One listening port as a zone's files give it.
struct PortUse {
  int port;
  std::string section;
  std::string role;
  std::string file;
};

std::vector<PortUse> PortUses(const ZoneSnapshot& zone) {
  std::vector<PortUse> uses;
  const auto add = [&](std::string_view text, std::string role, std::string file) {
    const int port = TextToNumber(text);
    // A value that doesn't come out above zero is dropped, so it can never take part in a clash.
    if (port > 0) uses.push_back({port, zone.section, std::move(role), std::move(file)});
  };
  add(zone.record.accPort, "AccPort", kRegistryFile);
  add(zone.record.msgPort, "MsgPort", kRegistryFile);
  add(zone.record.pointPort, "PointPort", kRegistryFile);
  if (const auto syconfig = zone.configFiles.find(kSyconfigFile); syconfig != zone.configFiles.end()) {
    const ProfileSnapshot file(syconfig->second);
    add(file.Value("服务器配置", "列表端口"), "列表端口", ZoneFile(zone, kSyconfigFile));
    add(file.Value("服务器配置", "补包端口"), "补包端口", ZoneFile(zone, kSyconfigFile));
  }
  // The message server listens where its program says; the same port as the registry's
  // MsgPort is one listener, not two.
  if (zone.msgServerPort && static_cast<int>(*zone.msgServerPort) != TextToNumber(zone.record.msgPort)) {
    add(std::to_string(*zone.msgServerPort), "MsgServer.exe", ZoneFile(zone, "\\Gameserver\\MsgServer.exe"));
  }
  return uses;
}

// Groups every port use of every zone by port number. The std::map keeps the ports ascending, so
// clash findings come out in port order. Two uses within a single zone also make a clash.
void FindPortClashes(const std::vector<ZoneSnapshot>& zones, std::vector<ConsistencyFinding>& findings) {
  std::map<int, std::vector<PortUse>> byPort;
  for (const ZoneSnapshot& zone : zones) {
    for (PortUse& use : PortUses(zone)) byPort[use.port].push_back(std::move(use));
  }
  for (const auto& [port, uses] : byPort) {
    if (uses.size() < 2) continue;
    // The finding cites the first use's file, and its zones list holds each section once. For
    // example, zone 1's AccPort 7000 and zone 2's MsgPort 7000 give one finding with zones {1, 2}
    // and both uses in its text.
    ConsistencyFinding finding{FindingKind::PortClash, {}, uses.front().file, "端口 " + std::to_string(port) + " 被多处使用："};
    for (std::size_t i = 0; i < uses.size(); ++i) {
      if (std::find(finding.zones.begin(), finding.zones.end(), uses[i].section) == finding.zones.end()) {
        finding.zones.push_back(uses[i].section);
      }
      finding.text += (i == 0 ? "" : "、") + ZoneName(uses[i].section) + " " + uses[i].role + "（" + uses[i].file + "）";
    }
    findings.push_back(std::move(finding));
  }
}

// Reports field values shared by two or more zones, compared after folding ASCII case, so "Zone1"
// and "zone1" collide; empty values are ignored. The order vector keeps findings in the order each
// value first appears, rather than in map order.
void FindDuplicates(const std::vector<ZoneSnapshot>& zones, std::string ZoneRecord::*field, FindingKind kind,
                    const char* what, std::vector<ConsistencyFinding>& findings) {
  std::map<std::string, std::vector<const ZoneSnapshot*>> byName;
  std::vector<std::string> order;
  for (const ZoneSnapshot& zone : zones) {
    if (zone.record.*field == "") continue;
    auto& holders = byName[FoldAsciiCase(zone.record.*field)];
    if (holders.empty()) order.push_back(FoldAsciiCase(zone.record.*field));
    holders.push_back(&zone);
  }
  for (const std::string& name : order) {
    const auto& holders = byName[name];
    if (holders.size() < 2) continue;
    ConsistencyFinding finding{kind, {}, kRegistryFile, ""};
    std::string sections;
    for (const ZoneSnapshot* zone : holders) {
      finding.zones.push_back(zone->section);
      sections += (sections.empty() ? "" : "、") + ZoneName(zone->section);
    }
    // The text shows the first holder's own spelling of the value, not the folded key.
    finding.text = std::string(what) + "“" + holders.front()->record.*field + "”被多个区使用：" + sections;
    findings.push_back(std::move(finding));
  }
}

// Matches registered dirs against the folders found, ignoring ASCII case. A registered zone whose
// folder is missing and a folder no zone registers each make one finding. A zone with an empty dir
// is neither reported nor counted as registered.
void FindFolderMismatches(const std::vector<ZoneSnapshot>& zones, const std::vector<std::string>& zoneFolders,
                          std::vector<ConsistencyFinding>& findings) {
  std::set<std::string> registered;
  for (const ZoneSnapshot& zone : zones) {
    if (zone.record.dir.empty()) continue;
    registered.insert(FoldAsciiCase(zone.record.dir));
    if (!zone.folderExists) {
      findings.push_back({FindingKind::MissingFolder, {zone.section}, ZoneFile(zone, ""),
                          ZoneName(zone.section) + "已登记，但区目录不存在：GameServer\\" + zone.record.dir});
    }
  }
  for (const std::string& folder : zoneFolders) {
    if (registered.count(FoldAsciiCase(folder)) == 0) {
      findings.push_back({FindingKind::UnregisteredFolder, {}, "GameServer\\" + folder,
                          "区目录 GameServer\\" + folder + " 没有登记在 DirSet.ini 中"});
    }
  }
}

// Compares each table row with its file in the zone's snapshot, skipping rows whose file wasn't
// read. Each file is parsed at most once through the try_emplace cache, and every differing key
// becomes its own finding.
void FindStaleConfig(const ZoneSnapshot& zone, std::vector<ConsistencyFinding>& findings) {
  std::unordered_map<std::string_view, ProfileSnapshot> files;
  for (const ExpectedValue& expected : ExpectedValues()) {
    const auto text = zone.configFiles.find(std::string(expected.where.file));
    if (text == zone.configFiles.end()) continue;
    auto [file, inserted] = files.try_emplace(expected.where.file);
    if (inserted) file->second = ProfileSnapshot(text->second);
    const std::string actual = file->second.Value(expected.where.section, expected.where.key);
    const std::string wanted = expected.value(zone.record);
    if (actual == wanted) continue;
    // substr(1) drops the leading backslash, so the text shows ACCServer\config.ini.
    findings.push_back({FindingKind::StaleConfig, {zone.section}, ZoneFile(zone, expected.where.file),
                        ZoneName(zone.section) + " " + std::string(expected.where.file.substr(1)) + " [" +
                            std::string(expected.where.section) + "] " + std::string(expected.where.key) + "=" +
                            actual + "，登记的是 " + wanted});
  }
  // This is the same test as in PortUses, so a differing program port is reported both here as
  // stale and there as a separate port use.
  if (zone.msgServerPort && static_cast<int>(*zone.msgServerPort) != TextToNumber(zone.record.msgPort)) {
    findings.push_back({FindingKind::StaleConfig, {zone.section}, ZoneFile(zone, "\\Gameserver\\MsgServer.exe"),
                        ZoneName(zone.section) + " MsgServer.exe 监听端口 " + std::to_string(*zone.msgServerPort) +
                            "，登记的 MsgPort 是 " + zone.record.msgPort});
  }
}

}  // namespace

// Lists the table's distinct files in first-row order: the two ACCServer files, the two Gameserver
// files, then syconfig.ini.
std::vector<std::string_view> CheckedConfigFiles() {
  std::vector<std::string_view> files;
  for (const ExpectedValue& expected : ExpectedValues()) {
    if (std::find(files.begin(), files.end(), expected.where.file) == files.end()) files.push_back(expected.where.file);
  }
  return files;
}

std::vector<ConsistencyFinding> CheckZoneConsistency(const std::vector<ZoneSnapshot>& zones,
                                                     const std::vector<std::string>& zoneFolders) {
  std::vector<ConsistencyFinding> findings;
  FindPortClashes(zones, findings);
  FindDuplicates(zones, &ZoneRecord::dir, FindingKind::DuplicateDir, "目录", findings);
  FindDuplicates(zones, &ZoneRecord::sqlDbName, FindingKind::DuplicateDatabase, "数据库", findings);
  FindFolderMismatches(zones, zoneFolders, findings);
  for (const ZoneSnapshot& zone : zones) {
    // Stale values are checked only where the folder exists; a missing folder is already reported
    // by FindFolderMismatches.
    if (zone.folderExists) FindStaleConfig(zone, findings);
  }
  return findings;
}

// An empty section selects every port clash; otherwise only the clashes that list that section
// among their zones are kept.
std::vector<ConsistencyFinding> PortClashesConcerning(const std::vector<ConsistencyFinding>& findings,
                                                      std::string_view section) {
  std::vector<ConsistencyFinding> clashes;
  std::copy_if(findings.begin(), findings.end(), std::back_inserter(clashes), [&](const ConsistencyFinding& finding) {
    return finding.kind == FindingKind::PortClash &&
           (section.empty() || std::find(finding.zones.begin(), finding.zones.end(), section) != finding.zones.end());
  });
  return clashes;
}

bool HasPortClash(const std::vector<ConsistencyFinding>& findings, std::string_view section) {
  return !PortClashesConcerning(findings, section).empty();
}

// One finding per line, each ending in CR LF; no findings give the empty text.
std::string ConsistencyReportText(const std::vector<ConsistencyFinding>& findings) {
  std::string text;
  for (const ConsistencyFinding& finding : findings) text += finding.text + "\r\n";
  return text;
}

}  // namespace velkarn
