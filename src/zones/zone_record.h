#pragma once
// One zone of the registry DirSet.ini: a section named by the zone number holding sixteen
// keys. Values are kept exactly as stored, without trimming or any check of their form
// (a port need not be a number); a missing key is the empty text.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace velkarn {

struct ZoneRecord {
  std::string serverName;
  std::string dir;  // zone directory below <ServerRoot>\GameServer
  std::string accPort;
  std::string msgPort;
  std::string pointPort;
  std::string sqlDbIp;
  std::string sqlDbPort;
  std::string sqlDbUser;
  std::string sqlDbPass;
  std::string sqlDbName;
  std::string accServer;  // full paths of the zone's server programs
  std::string msgServer;
  std::string npcServer;
  std::string appMonitor;     // "1" or "0"
  std::string enabledDouble;  // "1" or "0"
  std::string runGateIcoIndex;
};

// The zone an operation works on: its section in DirSet.ini and its directory name, as
// the operator chose it (the zone list's row, or the command line's section).
struct ZoneTarget {
  std::string section;
  std::string dir;
};

// A key of the zone section and the record field that holds its value.
struct ZoneRecordKey {
  std::string_view name;
  std::string ZoneRecord::*field;
};

inline constexpr std::size_t kZoneRecordKeyCount = 16;

// The keys in the order in which the zone editor writes them, ServerName first.
extern const std::array<ZoneRecordKey, kZoneRecordKeyCount> kZoneRecordKeys;

}  // namespace velkarn
