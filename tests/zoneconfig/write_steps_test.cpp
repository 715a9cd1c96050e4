/*
 * Checks the ordered step tables that ClassicWriterSteps and ExtendedWriterSteps return, and the
 * choice WriterSteps makes between them from the writer selected for a label. Each step is a
 * variant; StepDescriber renders it as one text line through std::visit, and Describe maps a table
 * to those lines. The expected lists are assembled with Join from the part both writers share, a
 * writer-specific middle and the Newconfig.ini tail, and ExpectSameLines compares them line by
 * line.
 */
#include "zoneconfig/write_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace velkarn {
namespace {

// One line per step, so the lists read like the tables they are checked against.
struct StepDescriber {
  // The value is itself a variant of sources, visited with this same describer, so one visitor
  // serves both the step and the source alternatives.
  std::string operator()(const ProfileWriteStep& step) const {
    return std::string(step.file) + " [" + std::string(step.section) + "] " +
           std::string(step.key) + " = " + std::visit(*this, step.value);
  }
  std::string operator()(const GameServerCfgStep& step) const {
    return std::string(step.file) + " replaced";
  }
  std::string operator()(const PauseStep& step) const {
    return "pause " + std::to_string(step.milliseconds);
  }
  std::string operator()(const CallStep& step) const {
    // Both arrays are indexed by the enum's underlying value, so their order must follow the
    // declaration order of the call and condition enumerators. A new enumerator needs a name added
    // here at its position.
    const char* calls[] = {"PatchMsgServerPort", "WriteShellFiles", "AssignZoneIcon"};
    const char* conditions[] = {"always", "if MsgPortPatchSelected", "if ShellFilesSelected",
                                "if label has 345"};
    return std::string(calls[static_cast<int>(step.call)]) + " " +
           conditions[static_cast<int>(step.condition)];
  }
  // A record source shows its bare key, while the other sources show a bracketed tag or a quoted
  // literal, so the expected tables can tell them apart.
  std::string operator()(const FromZoneKey& source) const { return std::string(source.key); }
  std::string operator()(const FromZoneDir&) const { return "<Dir>"; }
  std::string operator()(const FromExternalAddress1&) const { return "<external 1>"; }
  std::string operator()(const FromExternalAddress2&) const { return "<external 2>"; }
  std::string operator()(const FromLiteral& source) const {
    return "\"" + std::string(source.text) + "\"";
  }
  std::string operator()(const FromAccPortPlus& source) const {
    return "<AccPort+" + std::to_string(source.addend) + ">";
  }
  std::string operator()(const FromAccountIpRule&) const { return "<ACCOUNT_IP rule>"; }
};

std::vector<std::string> Describe(std::span<const ZoneConfigStep> steps) {
  std::vector<std::string> lines;
  for (const auto& step : steps) lines.push_back(std::visit(StepDescriber{}, step));
  return lines;
}

// Parts are appended in the order given, so every line of the first part comes before the second.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Sizes are checked first, but the loop still compares the overlapping lines, each under its step
// index, so a missing or extra step shows where the lists part.
void ExpectSameLines(const std::vector<std::string>& actual,
                     const std::vector<std::string>& expected) {
  EXPECT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_EQ(actual[i], expected[i]);
  }
}

// Both writers write these first: the account server's account.ini and config.ini, the game
// server's config.ini and shell.ini, then the full replacement of gameserver.cfg. Several keys
// take the same record value, such as SqlDBName for AccountDB, UserDB, DB_NAME and DB_DB.
const std::vector<std::string> kCommonSteps = {
    "\\ACCServer\\account.ini [Account1] SERVERNAME = ServerName",
    "\\ACCServer\\account.ini [Account1] MSGPORT = MsgPort",
    "\\ACCServer\\account.ini [Account1] AppMonitor = AppMonitor",
    "\\ACCServer\\account.ini [Account1] MsgServer = MsgServer",
    "\\ACCServer\\account.ini [Account1] NpcServer = NpcServer",
    "\\ACCServer\\account.ini [Account1] AccountDbHost = SqlDBIp",
    "\\ACCServer\\account.ini [Account1] AccountDB = SqlDBName",
    "\\ACCServer\\account.ini [Account1] AccountDBUser = SqlDBUser",
    "\\ACCServer\\account.ini [Account1] AccountDBPass = SqlDBPass",
    "\\ACCServer\\account.ini [Account1] AccountDBPort = SqlDBPort",
    "\\ACCServer\\account.ini [Account1] UserDbHost = SqlDBIp",
    "\\ACCServer\\account.ini [Account1] UserDB = SqlDBName",
    "\\ACCServer\\account.ini [Account1] UserDBUser = SqlDBUser",
    "\\ACCServer\\account.ini [Account1] UserDBPass = SqlDBPass",
    "\\ACCServer\\account.ini [Account1] UserDBPort = SqlDBPort",
    "\\ACCServer\\config.ini [System] SERVER_TITLE = <Dir>",
    "\\ACCServer\\config.ini [System] LOGINLISTENPORT = AccPort",
    "\\ACCServer\\config.ini [System] MsgPort = MsgPort",
    "\\ACCServer\\config.ini [System] RunGateIcoIndex = RunGateIcoIndex",
    "\\ACCServer\\config.ini [System] POINTLISTENPORT = PointPort",
    "\\ACCServer\\config.ini [System] SERVERNAME = ServerName",
    "\\ACCServer\\config.ini [System] EnabledDouble = EnabledDouble",
    "\\ACCServer\\config.ini [System] LoginIP1 = <external 1>",
    "\\ACCServer\\config.ini [System] SecondMSgIP = <external 2>",
    "\\ACCServer\\config.ini [System] MsgServer = MsgServer",
    "\\ACCServer\\config.ini [System] NpcServer = NpcServer",
    "\\Gameserver\\config.ini [System] SERVERNAME = ServerName",
    "\\Gameserver\\config.ini [System] SERVER_TITLE = <Dir>",
    "\\Gameserver\\config.ini [GameServer] GAMESERVER_IP = \"127.0.0.1\"",
    "\\Gameserver\\config.ini [GameServer] GAMESERVER_PORT = MsgPort",
    "\\Gameserver\\config.ini [Database] DB_IP = SqlDBIp",
    "\\Gameserver\\config.ini [Database] DB_USER = SqlDBUser",
    "\\Gameserver\\config.ini [Database] DB_PW = SqlDBPass",
    "\\Gameserver\\config.ini [Database] DB_NAME = SqlDBName",
    "\\Gameserver\\config.ini [Database] DB_DB = SqlDBName",
    "\\Gameserver\\shell.ini [Database] DB_IP = SqlDBIp",
    "\\Gameserver\\shell.ini [Database] DB_USER = SqlDBUser",
    "\\Gameserver\\shell.ini [Database] DB_PW = SqlDBPass",
    "\\Gameserver\\shell.ini [Database] DB_DB = SqlDBName",
    "\\Gameserver\\shell.ini [AccountServer] ACCOUNT_IP = <ACCOUNT_IP rule>",
    "\\Gameserver\\shell.ini [AccountServer] ACCOUNT_PORT = PointPort",
    "\\Gameserver\\shell.ini [AccountServer] SERVERNAME = ServerName",
    "\\Gameserver\\gameserver.cfg replaced",
};

// Both writers write these last, after their pauses and calls.
const std::vector<std::string> kNewConfigSteps = {
    "\\ACCServer\\Newconfig.ini [System] MSG目录 = MsgServer",
    "\\ACCServer\\Newconfig.ini [System] AccountDB = SqlDBName",
    "\\ACCServer\\Newconfig.ini [System] UserDB = SqlDBName",
};

// The classic writer adds one pause of 2000 ms and three calls, each run only under its condition.
TEST(WriteSteps, ClassicWriterStepsInOrder) {
  const std::vector<std::string> postProcessing = {
      "pause 2000",
      "PatchMsgServerPort if MsgPortPatchSelected",
      "WriteShellFiles if ShellFilesSelected",
      "AssignZoneIcon if label has 345",
  };
  ExpectSameLines(Describe(ClassicWriterSteps()),
                  Join({kCommonSteps, postProcessing, kNewConfigSteps}));
}

// The extended writer first writes syconfig.ini, deriving two more ports as AccPort plus 500 and
// plus 800. It then pauses twice and assigns the icon with no condition.
TEST(WriteSteps, ExtendedWriterStepsInOrder) {
  const std::vector<std::string> syConfigAndPostProcessing = {
      "\\syconfig.ini [服务器配置] ACCIP = <external 1>",
      "\\syconfig.ini [服务器配置] ACC端口 = AccPort",
      "\\syconfig.ini [服务器配置] 列表端口 = <AccPort+500>",
      "\\syconfig.ini [服务器配置] 补包端口 = <AccPort+800>",
      "\\syconfig.ini [数据库配置] my_表 = SqlDBName",
      "\\syconfig.ini [其它配置] 软件标题 = <Dir>",
      "pause 2000",
      "WriteShellFiles if ShellFilesSelected",  // the port patch never runs here
      "pause 1500",
      "AssignZoneIcon always",
  };
  ExpectSameLines(Describe(ExtendedWriterSteps()),
                  Join({kCommonSteps, syConfigAndPostProcessing, kNewConfigSteps}));
}

// Comparing data() checks that WriterSteps returns a view of the very table the writer's function
// returns, not an equal copy. A label matching no writer yields an empty span.
TEST(WriteSteps, PackageLabelLeadsToItsWritersSteps) {
  struct Case {
    std::string_view label;
    std::span<const ZoneConfigStep> expected;
  } cases[] = {
      {"345服务端", ClassicWriterSteps()},
      {"898服务端", ClassicWriterSteps()},
      {"898与1640", ClassicWriterSteps()},
      {"1640服务端", ExtendedWriterSteps()},
      {"1655服务端", ExtendedWriterSteps()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.label));
    const auto steps = WriterSteps(WriterForPackageLabel(c.label));
    EXPECT_EQ(steps.data(), c.expected.data());
    EXPECT_EQ(steps.size(), c.expected.size());
  }
  EXPECT_TRUE(WriterSteps(WriterForPackageLabel("服务端")).empty());
}

}  // namespace
}  // namespace velkarn
