#pragma once
// Starting and stopping the zones' server programs: the account server of one zone after
// its checks, every deployed zone's three programs in list order with the operator's
// intervals between them, every server program ended by name, and a zone's bot system and
// mobile account server.

#include <string>
#include <string_view>
#include <vector>

#include "operations/operation_host.h"
#include "operations/operation_result.h"
#include "process/start_interval.h"
#include "settings/server_config.h"
#include "settings/server_layout.h"
#include "zones/zone_listing.h"

namespace velkarn {

// The four checks (deployed, the program under `installBase`, its two folders, MySQL
// running), each refusal told in its box; then the program recorded as AccServer in the
// registry is started in its own folder and the program interval paused.
OperationResult StartZoneAccServer(const ServerLayout& layout, const std::string& installBase,
                                   const ZoneRow& zone, const StartIntervals& intervals,
                                   OperationHost& host);

// For each deployed zone in order: AccServer, MsgServer and NpcServer from the registry,
// each in its own folder, with the program interval after the first two and the zone
// interval after the third. Paths that are empty or don't start are skipped; their pauses
// still follow.
OperationResult StartAllZones(const ServerLayout& layout, const std::vector<ZoneRow>& zones,
                              const StartIntervals& intervals, OperationHost& host);

// After 2 s, 100 attempts each to end one "AccountServer.exe", "MsgServer.exe" and
// "Npcserver.exe" (names compared ignoring case). Gives how many processes were ended.
int StopAllZones(OperationHost& host);

// The zone's bot system "<ServerRoot>\GameServer\<Dir>\ACCServer\NEWMSGOffLine.exe" and
// mobile account server "...\<Dir>\MobileAccountServerV13.exe", started in the console's
// current folder without checks. A Dir that names no folder of its own starts nothing.
OperationResult StartZoneBotSystem(const ServerLayout& layout, std::string_view dir);
OperationResult StartZoneMobileServer(const ServerLayout& layout, std::string_view dir);

}  // namespace velkarn
