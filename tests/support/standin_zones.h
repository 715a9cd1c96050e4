#pragma once
// Zones of stand-in server programs in a scratch server root: each zone's account, message
// and NPC server where the registry names them, on ports of their own, and the MySQL
// stand-in listening on the zones' SqlDBPort once started. Every stand-in of those names
// still running is ended when the fixture goes.

#include <cstdint>
#include <string>

#include "settings/server_layout.h"
#include "support/scratch_directory.h"

namespace velkarn::testing {

struct PlacedZone {
  std::string section, acc, msg, npc;
  int accPort = 0, msgPort = 0;
};

class StandInZones {
 public:
  explicit StandInZones(std::string_view scratchName);
  ~StandInZones();
  StandInZones(const StandInZones&) = delete;
  StandInZones& operator=(const StandInZones&) = delete;

  // A zone folder <ServerRoot>\GameServer\<dir> with its section in DirSet.ini; the
  // account server listens on its port only when `accListens`; the zone's SqlDBName is
  // `database` when it isn't empty.
  PlacedZone PlaceZone(const std::string& section, const std::string& dir, bool accListens = true,
                       const std::string& database = "");
  // The MySQL stand-in at <MySqlDir>\bin\mysqld-nt.exe (and mysqld.exe), with my.ini
  // naming the port, and 强制启动.exe, which starts it, in <MySqlDir>.
  std::string PlaceMySql();
  // The process id of the program's first start, once its log shows it.
  std::uint32_t StartedId(const std::string& program);

 protected:
  ScratchDirectory scratch_;
  ServerLayout layout_;
  int sqlPort_;
  std::string registry_;
};

}  // namespace velkarn::testing
