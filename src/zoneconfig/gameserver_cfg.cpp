/*
 * Builds the single gameserver.cfg line: a fixed prefix of eight fields, then the database
 * address, user, password and name, each followed by one blank, and finally the port, which ends
 * the line.
 */
#include "zoneconfig/gameserver_cfg.h"

namespace velkarn {

std::string GameServerCfgLine(std::string_view sqlDbIp, std::string_view sqlDbUser,
                              std::string_view sqlDbPass, std::string_view sqlDbName,
                              std::string_view sqlDbPort) {
  // Eight fixed fields, each carrying its trailing blank, so the first zone value follows
  // directly.
  std::string line = "600 600 600 600 600 600 600 1 ";
  for (std::string_view field : {sqlDbIp, sqlDbUser, sqlDbPass, sqlDbName}) {
    line += field;
    line += ' ';
  }
  line += sqlDbPort;
  return line;
}

std::string GameServerCfgContent(ZoneConfigInputs& inputs) {
  const std::string ip = inputs.ZoneValue("SqlDBIp");
  const std::string user = inputs.ZoneValue("SqlDBUser");
  const std::string pass = inputs.ZoneValue("SqlDBPass");
  const std::string name = inputs.ZoneValue("SqlDBName");
  const std::string port = inputs.ZoneValue("SqlDBPort");
  return GameServerCfgLine(ip, user, pass, name, port);
}

}  // namespace velkarn
