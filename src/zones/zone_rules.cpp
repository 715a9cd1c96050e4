/*
 * File-free rules over a record and the listed rows: required-field checks, duplicate checks, the
 * proposal of the next zone and the derivation of the program paths.
 */
#include "zones/zone_rules.h"

#include "util/text_rules.h"

namespace velkarn {

std::optional<std::string> MissingFieldMessage(const ZoneRecord& record, std::string_view zoneNumber) {
  // Only six of the sixteen fields are required, and emptiness is the only test, so a value of
  // spaces passes. The array order fixes which message is shown when several fields are empty.
  const std::pair<std::string_view, const char*> required[] = {
      {record.serverName, "请输入服务器名称"}, {record.accPort, "请输入ACC端口号"},
      {record.msgPort, "请输入MSG端口号"},     {record.pointPort, "请输入内部端口号"},
      {zoneNumber, "请输入区服号"},            {record.dir, "请选择该区所在目录"}};
  for (const auto& [value, message] : required) {
    if (value.empty()) return message;
  }
  return std::nullopt;
}

std::optional<std::string> DuplicateMessage(const std::vector<ZoneRow>& rows, const ZoneRecord& record,
                                            std::string_view zoneNumber) {
  // Rows form the outer loop, so the first row with any clash decides. If row 1 clashes only on
  // its directory and row 2 on its ACC port, the directory message is shown. Values are compared
  // as text, so "8000" and "08000" do not clash.
  for (const ZoneRow& row : rows) {
    const std::pair<bool, const char*> checks[] = {
        {row.record.accPort == record.accPort, "该区的ACC端口已经分配，请修改为其它端口。"},
        {row.record.msgPort == record.msgPort, "该区的MSG端口已经分配，请修改为其它端口。"},
        {row.section == zoneNumber, "该区的ServerID已经分配，请修改为其它ServerID。"},
        {row.record.dir == record.dir, "该区所在目录已经分配，请选择其它分区。"}};
    for (const auto& [clash, message] : checks) {
      if (clash) return message;
    }
  }
  return std::nullopt;
}

ZoneProposal ProposeNextZone(const std::vector<ZoneRow>& rows) {
  // The number is the row count plus one, not the highest number plus one: sections 1, 2 and 5
  // propose "4". Ports follow the last row in file order, so a last AccPort of "9002" proposes
  // "9003". With no rows, every port becomes "1".
  const std::string zoneNumber = std::to_string(rows.size() + 1);
  const auto next = [&](std::string ZoneRecord::*field) {
    const long long last = rows.empty() ? 0 : TextToNumber(rows.back().record.*field);
    return std::to_string(last + 1);
  };
  return {zoneNumber,
          zoneNumber + "区",
          next(&ZoneRecord::accPort),
          next(&ZoneRecord::msgPort),
          next(&ZoneRecord::pointPort),
          "top" + zoneNumber};
}

ZoneProgramPaths ZoneProgramPathsFor(std::string_view serverRoot, std::string_view dir) {
  // For example, root "D:\Srv" and dir "top3" give
  // "D:\Srv\GameServer\top3\ACCServer\AccountServer.exe". The directory name is joined without any
  // check.
  const std::string zone = std::string(serverRoot) + "\\GameServer\\" + std::string(dir);
  return {zone + "\\ACCServer\\AccountServer.exe", zone + "\\Gameserver\\MsgServer.exe",
          zone + "\\Gameserver\\NpcServer.exe"};
}

}  // namespace velkarn
