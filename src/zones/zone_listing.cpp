/*
 * Turns registry sections into zone rows. ListZones reads DirSet.ini as one snapshot, reads the
 * package label once and lists the deployed folders once, then builds one row per section in file
 * order. FindZone resolves a single named section and probes its deployment states separately.
 * Both fill records through RecordFromSnapshot, so the keys read are always those of
 * kZoneRecordKeys.
 */
#include "zones/zone_listing.h"

#include <algorithm>

#include "settings/server_config.h"
#include "zones/zone_deployment_state.h"
#include "zones/zone_registry.h"

namespace velkarn {

std::vector<ZoneRow> ListZones(const ServerLayout& layout) {
  const ProfileSnapshot registry = ZoneRegistry(layout).Snapshot();
  const std::string label = ReadPackageLabel(layout);
  // A single listing of the folders answers the deployment questions for every row.
  const DeployedFolders deployed = DeployedFolders::Read(layout);
  std::vector<ZoneRow> rows;
  for (const std::string& section : registry.SectionNames()) {
    ZoneRecord record = RecordFromSnapshot(registry, section);
    const bool program = deployed.ProgramDeployed(record.dir);
    const bool database = deployed.DatabaseDeployed(record.sqlDbName);
    rows.push_back({section, std::move(record), label, program, database});
  }
  return rows;
}

std::optional<ZoneRow> FindZone(const ServerLayout& layout, std::string_view section, OperationResult& refusal) {
  const ProfileSnapshot registry = ZoneRegistry(layout).Snapshot();
  const std::vector<std::string>& sections = registry.SectionNames();
  // The section must match a listed name exactly (case-sensitive text equality), and an empty name
  // is refused outright.
  if (section.empty() || std::find(sections.begin(), sections.end(), section) == sections.end()) {
    refusal = OperationResult::Refused("没有这个区：" + std::string(section));
    return std::nullopt;
  }
  ZoneRecord record = RecordFromSnapshot(registry, std::string(section));
  // Only this zone's folders are probed, rather than the whole listing being read.
  const bool program = IsZoneProgramDeployed(layout, record.dir);
  const bool database = IsZoneDatabaseDeployed(layout, record.sqlDbName);
  return ZoneRow{std::string(section), std::move(record), ReadPackageLabel(layout), program, database};
}

}  // namespace velkarn
