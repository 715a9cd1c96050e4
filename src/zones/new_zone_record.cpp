/*
 * Builds the starting record for a new zone. Only the database password comes from the caller, and
 * it is moved in; every field not set here keeps ZoneRecord's default.
 */
#include "zones/new_zone_record.h"

#include <utility>

namespace velkarn {

ZoneRecord NewZoneRecord(std::string defaultDatabasePassword) {
  ZoneRecord record;
  record.serverName = "魔域";
  record.sqlDbIp = "127.0.0.1";
  record.sqlDbPort = "3306";
  record.sqlDbUser = "test";
  record.sqlDbPass = std::move(defaultDatabasePassword);
  record.sqlDbName = "top1";
  record.appMonitor = "1";
  record.enabledDouble = "0";
  return record;
}

}  // namespace velkarn
