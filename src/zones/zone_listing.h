#pragma once
// The zones as the zone list shows them, read from the registry: one row per section in
// file order, with the package label and both deployment states.

#include <string>
#include <vector>

#include "settings/server_layout.h"
#include "zones/zone_record.h"

namespace velkarn {

struct ZoneRow {
  std::string section;  // the zone number
  ZoneRecord record;
  std::string packageLabel;
  std::string programState;   // "已部署" or "未部署"
  std::string databaseState;  // "已部署" or "未部署"
};

// Reads DirSet.ini once and the package label once.
std::vector<ZoneRow> ListZones(const ServerLayout& layout);

}  // namespace velkarn
