#include "zones/zone_registry.h"

#include <array>
#include <utility>

#include "platform/file_system.h"
#include "util/file_utils.h"
#include "zones/zone_section_removal.h"

namespace velkarn {

bool ZoneRegistry::WriteZoneRecord(const std::string& zoneNumber, const ZoneRecord& record) const {
  std::array<std::pair<std::string_view, std::string_view>, kZoneRecordKeyCount> keys;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    keys[i] = {kZoneRecordKeys[i].name, record.*kZoneRecordKeys[i].field};
  }
  return file_.WriteKeys(zoneNumber, keys);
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
