#pragma once
// Reads what the consistency check needs from disk: every zone of the registry, its
// folder, its configuration files and the port inside its MsgServer.exe, and the folder
// names below GameServer.

#include <string>
#include <vector>

#include "settings/server_layout.h"
#include "zoneconfig/zone_consistency.h"

namespace velkarn {

struct ZoneConsistencyInput {
  std::vector<ZoneSnapshot> zones;
  std::vector<std::string> zoneFolders;
};

ZoneConsistencyInput ReadZoneConsistencyInput(const ServerLayout& layout);

// Reads and checks in one step.
std::vector<ConsistencyFinding> CheckZones(const ServerLayout& layout);

}  // namespace velkarn
