#include "zones/zone_registry.h"

#include "platform/file_system.h"
#include "util/file_utils.h"
#include "zones/zone_section_removal.h"

namespace velkarn {

void ZoneRegistry::WriteZoneRecord(const std::string& zoneNumber, const ZoneRecord& record) const {
  for (const ZoneRecordKey& key : kZoneRecordKeys) {
    file_.Write(zoneNumber, key.name, record.*key.field);
  }
}

void ZoneRegistry::RemoveZoneSection(const std::string& zoneNumber) const {
  const auto text = platform::ReadFileBytes(Path());
  if (!text) return;
  if (const auto removed = RemoveZoneSectionText(*text, zoneNumber)) {
    platform::ReplaceFileBytes(Path(), *removed);
  }
}

std::string ProgramDeploymentState(const std::string& serverRoot, const std::string& dir) {
  return FileExists(serverRoot + "\\GameServer\\" + dir + "\\Gameserver\\config.ini") ? kDeployed
                                                                                    : kNotDeployed;
}

std::string DatabaseDeploymentState(const std::string& mySqlDir, const std::string& sqlDbName) {
  return DirectoryExists(mySqlDir + "\\data\\" + sqlDbName) ? kDeployed : kNotDeployed;
}

}  // namespace velkarn
