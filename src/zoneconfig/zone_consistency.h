#pragma once
// The consistency check over all zones: ports that two listeners would share (the
// registry's ports, the tool ports of syconfig.ini and the port patched into each
// MsgServer.exe), directories and databases named twice, registry entries without their
// folder and folders without an entry, and configuration files that no longer say what
// the registry says. The check reads nothing itself: it works on what was read.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zones/zone_record.h"

namespace velkarn {

// What was read of one zone.
struct ZoneSnapshot {
  std::string section;
  ZoneRecord record;
  bool folderExists = false;
  // The configuration files present in the zone folder, by path relative to it
  // ("\ACCServer\config.ini"), with their text.
  std::map<std::string, std::string> configFiles;
  // The port patched into the zone's MsgServer.exe; nullopt when the file or its marker
  // is missing.
  std::optional<std::uint32_t> msgServerPort;
};

enum class FindingKind { PortClash, DuplicateDir, DuplicateDatabase, MissingFolder, UnregisteredFolder, StaleConfig };

struct ConsistencyFinding {
  FindingKind kind;
  std::vector<std::string> zones;  // the sections concerned; empty for a folder without entry
  std::string file;                // where the value stands, relative to the server root
  std::string text;                // what the operator reads
};

// A key of a zone's configuration file that the writers fill from the registry.
struct CheckedConfigKey {
  std::string_view file;  // relative to the zone folder
  std::string_view section;
  std::string_view key;
};

// The configuration files whose keys the check compares with the registry.
std::vector<std::string_view> CheckedConfigFiles();

// The findings in a fixed order: port clashes, duplicates, missing folders, unregistered
// folders, stale configuration files. `zoneFolders` are the folder names below GameServer.
std::vector<ConsistencyFinding> CheckZoneConsistency(const std::vector<ZoneSnapshot>& zones,
                                                     const std::vector<std::string>& zoneFolders);

// The port clashes that concern the zone (any zone when `section` is empty), in order.
std::vector<ConsistencyFinding> PortClashesConcerning(const std::vector<ConsistencyFinding>& findings,
                                                      std::string_view section = {});

// Whether any of them is there.
bool HasPortClash(const std::vector<ConsistencyFinding>& findings, std::string_view section = {});

// One line per finding, CR LF after each, as the report shows them.
std::string ConsistencyReportText(const std::vector<ConsistencyFinding>& findings);

}  // namespace velkarn
