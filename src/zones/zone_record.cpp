/*
 * Pairs each of the sixteen registry keys with its ZoneRecord member. The array order is the order
 * WriteZoneRecord writes and RecordFromSnapshot reads, and its size comes from
 * kZoneRecordKeyCount.
 */
#include "zones/zone_record.h"

namespace velkarn {

constinit const std::array<ZoneRecordKey, kZoneRecordKeyCount> kZoneRecordKeys = {{
    {"ServerName", &ZoneRecord::serverName},
    {"Dir", &ZoneRecord::dir},
    {"AccPort", &ZoneRecord::accPort},
    {"MsgPort", &ZoneRecord::msgPort},
    {"PointPort", &ZoneRecord::pointPort},
    {"SqlDBIp", &ZoneRecord::sqlDbIp},
    {"SqlDBPort", &ZoneRecord::sqlDbPort},
    {"SqlDBUser", &ZoneRecord::sqlDbUser},
    {"SqlDBPass", &ZoneRecord::sqlDbPass},
    {"SqlDBName", &ZoneRecord::sqlDbName},
    {"AccServer", &ZoneRecord::accServer},
    {"MsgServer", &ZoneRecord::msgServer},
    {"NpcServer", &ZoneRecord::npcServer},
    {"AppMonitor", &ZoneRecord::appMonitor},
    {"EnabledDouble", &ZoneRecord::enabledDouble},
    {"RunGateIcoIndex", &ZoneRecord::runGateIcoIndex},
}};

}  // namespace velkarn
