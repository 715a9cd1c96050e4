#include "support/standin_zones.h"

#include <gtest/gtest.h>

#include "process/process_names.h"
#include "standins/loopback_client.h"
#include "support/standin_programs.h"
#include "util/file_utils.h"
#include "zoneconfig/msg_port_patch.h"

namespace velkarn::testing {

StandInZones::StandInZones(std::string_view scratchName)
    : scratch_(scratchName), layout_{scratch_ / "VARazore", scratch_ / "MySQL"}, sqlPort_(FreeLoopbackPort()) {}

StandInZones::~StandInZones() {
  for (const char* name : {"AccountServer.exe", "MsgServer.exe", "Npcserver.exe", "mysqld-nt.exe"}) {
    // Repeats while the call reports success, which ends processes of that name whether or not
    // this fixture started them.
    while (TerminateOneByName(name)) {
    }
  }
}

PlacedZone StandInZones::PlaceZone(const std::string& section, const std::string& dir, bool accListens,
                                   const std::string& database) {
  const std::string folder = layout_.serverRoot + "\\GameServer\\" + dir;
  PlacedZone zone{section, folder + "\\ACCServer\\AccountServer.exe", folder + "\\Gameserver\\MsgServer.exe",
                  folder + "\\Gameserver\\Npcserver.exe", FreeLoopbackPort(), FreeLoopbackPort()};
  PlaceStandIn("AccountServer.exe", zone.acc);
  PlaceStandIn("Npcserver.exe", zone.npc);
  std::string bytes = ReadFixtureFile(BuiltStandIn("MsgServer.exe"));
  // The message server's port is written into its program bytes, so the copy is patched rather
  // than configured. A failed patch fails the test, but the file is still written.
  EXPECT_EQ(PatchMsgPortBytes(bytes, std::to_string(zone.msgPort)), MsgPortPatch::Patched);
  WriteFixtureFile(zone.msg, bytes);
  WriteFixtureFile(folder + "\\ACCServer\\config.ini",
                   "[System]\r\nSERVER_TITLE=" + dir + "\r\n" +
                       (accListens ? "LOGINLISTENPORT=" + std::to_string(zone.accPort) + "\r\n" : std::string()));
  registry_ += "[" + section + "]\r\nDir=" + dir + "\r\nAccPort=" + std::to_string(zone.accPort) +
               "\r\nSqlDBPort=" + std::to_string(sqlPort_) + "\r\nAccServer=" + zone.acc + "\r\nMsgServer=" + zone.msg +
               "\r\nNpcServer=" + zone.npc + "\r\n" + (database.empty() ? "" : "SqlDBName=" + database + "\r\n");
  CreateDirectoryPath(layout_.ConfigFolder());
  WriteFixtureFile(layout_.RegistryPath(), registry_);
  return zone;
}

std::string StandInZones::PlaceMySql() {
  const std::string program = layout_.mySqlDir + "\\bin\\mysqld-nt.exe";
  PlaceStandIn("mysqld-nt.exe", program);
  PlaceStandIn("mysqld-nt.exe", layout_.mySqlDir + "\\bin\\mysqld.exe");
  PlaceStandIn("强制启动.exe", layout_.mySqlDir + "\\强制启动.exe");
  WriteFixtureFile(layout_.mySqlDir + "\\my.ini", "[mysqld]\r\nport=" + std::to_string(sqlPort_) + "\r\n");
  return program;
}

std::uint32_t StandInZones::StartedId(const std::string& program) {
  const auto lines = WaitForStartLines(StartLogOf(program), 1);
  // Gives 0 when the log never shows a start; WaitForStartLines has then already failed the test.
  return lines.empty() ? 0 : lines[0].processId;
}

}  // namespace velkarn::testing
