/*
 * Defines the two fixed step lists the zone configuration writers run: profile writes into the
 * account, game, shell and other configuration files, the gameserver.cfg step, pauses and
 * conditional calls. Both lists begin with the same common steps and end with the same
 * Newconfig.ini writes. They differ in the syconfig.ini writes, the port-patch call, the pauses
 * and the icon condition. Each list is built once, on its first request, into a function-local
 * static vector, and callers get a span over it that stays valid until the program ends.
 * WriterSteps maps a package's writer to its list.
 */
#include "zoneconfig/write_steps.h"

#include <vector>

namespace velkarn {
namespace {

constexpr std::string_view kAccountIni = "\\ACCServer\\account.ini";
constexpr std::string_view kAccConfigIni = "\\ACCServer\\config.ini";
constexpr std::string_view kGameConfigIni = "\\Gameserver\\config.ini";
constexpr std::string_view kShellIni = "\\Gameserver\\shell.ini";
constexpr std::string_view kGameServerCfg = "\\Gameserver\\gameserver.cfg";
constexpr std::string_view kSyConfigIni = "\\syconfig.ini";
constexpr std::string_view kNewConfigIni = "\\ACCServer\\Newconfig.ini";

// Shorthand, so each table row names its zone key directly.
FromZoneKey Key(std::string_view key) { return FromZoneKey{key}; }

// The part both writers share: account.ini, both config.ini, shell.ini, gameserver.cfg.
void AddCommonSteps(std::vector<ZoneConfigStep>& steps) {
  // Each row gives the file, section, key and value source, and the rows keep this order in the
  // list. One source can feed several keys: SqlDBIp goes to AccountDbHost, UserDbHost and both
  // DB_IP keys.
  const ProfileWriteStep writes[] = {
      {kAccountIni, "Account1", "SERVERNAME", Key("ServerName")},
      {kAccountIni, "Account1", "MSGPORT", Key("MsgPort")},
      {kAccountIni, "Account1", "AppMonitor", Key("AppMonitor")},
      {kAccountIni, "Account1", "MsgServer", Key("MsgServer")},
      {kAccountIni, "Account1", "NpcServer", Key("NpcServer")},
      {kAccountIni, "Account1", "AccountDbHost", Key("SqlDBIp")},
      {kAccountIni, "Account1", "AccountDB", Key("SqlDBName")},
      {kAccountIni, "Account1", "AccountDBUser", Key("SqlDBUser")},
      {kAccountIni, "Account1", "AccountDBPass", Key("SqlDBPass")},
      {kAccountIni, "Account1", "AccountDBPort", Key("SqlDBPort")},
      {kAccountIni, "Account1", "UserDbHost", Key("SqlDBIp")},
      {kAccountIni, "Account1", "UserDB", Key("SqlDBName")},
      {kAccountIni, "Account1", "UserDBUser", Key("SqlDBUser")},
      {kAccountIni, "Account1", "UserDBPass", Key("SqlDBPass")},
      {kAccountIni, "Account1", "UserDBPort", Key("SqlDBPort")},

      {kAccConfigIni, "System", "SERVER_TITLE", FromZoneDir{}},
      {kAccConfigIni, "System", "LOGINLISTENPORT", Key("AccPort")},
      {kAccConfigIni, "System", "MsgPort", Key("MsgPort")},
      {kAccConfigIni, "System", "RunGateIcoIndex", Key("RunGateIcoIndex")},
      {kAccConfigIni, "System", "POINTLISTENPORT", Key("PointPort")},
      {kAccConfigIni, "System", "SERVERNAME", Key("ServerName")},
      {kAccConfigIni, "System", "EnabledDouble", Key("EnabledDouble")},
      {kAccConfigIni, "System", "LoginIP1", FromExternalAddress1{}},
      {kAccConfigIni, "System", "SecondMSgIP", FromExternalAddress2{}},
      {kAccConfigIni, "System", "MsgServer", Key("MsgServer")},
      {kAccConfigIni, "System", "NpcServer", Key("NpcServer")},

      {kGameConfigIni, "System", "SERVERNAME", Key("ServerName")},
      {kGameConfigIni, "System", "SERVER_TITLE", FromZoneDir{}},
      {kGameConfigIni, "GameServer", "GAMESERVER_IP", FromLiteral{"127.0.0.1"}},
      {kGameConfigIni, "GameServer", "GAMESERVER_PORT", Key("MsgPort")},
      {kGameConfigIni, "Database", "DB_IP", Key("SqlDBIp")},
      {kGameConfigIni, "Database", "DB_USER", Key("SqlDBUser")},
      {kGameConfigIni, "Database", "DB_PW", Key("SqlDBPass")},
      {kGameConfigIni, "Database", "DB_NAME", Key("SqlDBName")},
      {kGameConfigIni, "Database", "DB_DB", Key("SqlDBName")},

      {kShellIni, "Database", "DB_IP", Key("SqlDBIp")},
      {kShellIni, "Database", "DB_USER", Key("SqlDBUser")},
      {kShellIni, "Database", "DB_PW", Key("SqlDBPass")},
      {kShellIni, "Database", "DB_DB", Key("SqlDBName")},
      {kShellIni, "AccountServer", "ACCOUNT_IP", FromAccountIpRule{}},
      {kShellIni, "AccountServer", "ACCOUNT_PORT", Key("PointPort")},
      {kShellIni, "AccountServer", "SERVERNAME", Key("ServerName")},
  };
  // All profile writes come first; the gameserver.cfg step follows them.
  steps.insert(steps.end(), std::begin(writes), std::end(writes));
  steps.push_back(GameServerCfgStep{kGameServerCfg});
}

void AddSyConfigSteps(std::vector<ZoneConfigStep>& steps) {
  // The list port and the patch port derive from AccPort: with AccPort 7000 they become 7500 and
  // 7800.
  const ProfileWriteStep writes[] = {
      {kSyConfigIni, "服务器配置", "ACCIP", FromExternalAddress1{}},
      {kSyConfigIni, "服务器配置", "ACC端口", Key("AccPort")},
      {kSyConfigIni, "服务器配置", "列表端口", FromAccPortPlus{500}},
      {kSyConfigIni, "服务器配置", "补包端口", FromAccPortPlus{800}},
      {kSyConfigIni, "数据库配置", "my_表", Key("SqlDBName")},
      {kSyConfigIni, "其它配置", "软件标题", FromZoneDir{}},
  };
  steps.insert(steps.end(), std::begin(writes), std::end(writes));
}

// Both writers end with these three writes, which come after their calls.
void AddNewConfigSteps(std::vector<ZoneConfigStep>& steps) {
  const ProfileWriteStep writes[] = {
      {kNewConfigIni, "System", "MSG目录", Key("MsgServer")},
      {kNewConfigIni, "System", "AccountDB", Key("SqlDBName")},
      {kNewConfigIni, "System", "UserDB", Key("SqlDBName")},
  };
  steps.insert(steps.end(), std::begin(writes), std::end(writes));
}

// Classic order: the common writes, a pause of 2000, the three conditional calls, then the
// Newconfig.ini writes.
std::vector<ZoneConfigStep> BuildClassicSteps() {
  std::vector<ZoneConfigStep> steps;
  AddCommonSteps(steps);
  steps.push_back(PauseStep{2000});
  // The post-processing: the port patch, then the shell files, as the radio buttons stand.
  steps.push_back(CallStep{ZoneConfigCall::PatchMsgServerPort, CallCondition::MsgPortPatchSelected});
  // Follows the port patch and depends only on the shell-file selection.
  steps.push_back(CallStep{ZoneConfigCall::WriteShellFiles, CallCondition::ShellFilesSelected});
  // The label is tested when this step is resolved, so a label changed earlier in the run counts.
  steps.push_back(CallStep{ZoneConfigCall::AssignZoneIcon, CallCondition::PackageLabelHas345});
  AddNewConfigSteps(steps);
  return steps;
}

// The extended list adds the syconfig.ini writes before its first pause. It has no port-patch
// call, adds a pause of 1500 between the shell files and the icon, and always assigns the icon.
std::vector<ZoneConfigStep> BuildExtendedSteps() {
  std::vector<ZoneConfigStep> steps;
  AddCommonSteps(steps);
  AddSyConfigSteps(steps);
  steps.push_back(PauseStep{2000});
  steps.push_back(CallStep{ZoneConfigCall::WriteShellFiles, CallCondition::ShellFilesSelected});
  steps.push_back(PauseStep{1500});
  // Unconditional here, unlike the label test in the classic list.
  steps.push_back(CallStep{ZoneConfigCall::AssignZoneIcon, CallCondition::Always});
  AddNewConfigSteps(steps);
  return steps;
}

}  // namespace

std::span<const ZoneConfigStep> ClassicWriterSteps() {
  // Initialized once, on the first call, even with concurrent callers, as the language specifies
  // for local statics.
  static const std::vector<ZoneConfigStep> steps = BuildClassicSteps();
  return steps;
}

std::span<const ZoneConfigStep> ExtendedWriterSteps() {
  static const std::vector<ZoneConfigStep> steps = BuildExtendedSteps();
  return steps;
}

// None, and any value outside the enumerators, gives an empty span.
std::span<const ZoneConfigStep> WriterSteps(ZoneConfigWriter writer) {
  switch (writer) {
    case ZoneConfigWriter::Classic:
      return ClassicWriterSteps();
    case ZoneConfigWriter::Extended:
      return ExtendedWriterSteps();
    case ZoneConfigWriter::None:
      break;
  }
  return {};
}

}  // namespace velkarn
