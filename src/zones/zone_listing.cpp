#include "zones/zone_listing.h"

#include "settings/server_config.h"
#include "zones/zone_registry.h"

namespace velkarn {

std::vector<ZoneRow> ListZones(const ServerLayout& layout) {
  const ProfileSnapshot registry = ZoneRegistry(layout).Snapshot();
  const std::string label = ReadPackageLabel(layout);
  std::vector<ZoneRow> rows;
  for (const std::string& section : registry.SectionNames()) {
    ZoneRecord record = RecordFromSnapshot(registry, section);
    std::string programState = ProgramDeploymentState(layout, record.dir);
    std::string databaseState = DatabaseDeploymentState(layout, record.sqlDbName);
    rows.push_back({section, std::move(record), label, std::move(programState), std::move(databaseState)});
  }
  return rows;
}

}  // namespace velkarn
