#pragma once
// The text of a DirSet.ini with every zone's sixteen keys filled as the zone editor fills
// them, for the benchmarks that read and write a large registry.

#include <string>

namespace velkarn::bench {

inline std::string ZoneRegistryText(int zones) {
  std::string text;
  for (int zone = 1; zone <= zones; ++zone) {
    const std::string n = std::to_string(zone);
    text += "[" + n + "]\r\nServerName=魔域" + n + "\r\nDir=" + n + "区\r\nAccPort=" +
            std::to_string(7000 + zone) + "\r\nMsgPort=" + std::to_string(9528 + zone) +
            "\r\nPointPort=" + std::to_string(6000 + zone) +
            "\r\nSqlDBIp=127.0.0.1\r\nSqlDBPort=3306\r\nSqlDBUser=test\r\nSqlDBPass=vjrx\r\n"
            "SqlDBName=top" + n + "\r\nAccServer=D:\\VARazore\\GameServer\\" + n +
            "区\\ACCServer\\AccountServer.exe\r\nMsgServer=D:\\VARazore\\GameServer\\" + n +
            "区\\Gameserver\\MsgServer.exe\r\nNpcServer=D:\\VARazore\\GameServer\\" + n +
            "区\\Gameserver\\NpcServer.exe\r\nAppMonitor=1\r\nEnabledDouble=0\r\nRunGateIcoIndex=" +
            n + "\r\n";
  }
  return text;
}

}  // namespace velkarn::bench
