#pragma once
// A zone as ListZones gives it, for the process tests that start zones without deploying
// them: only the section, the directory and whether the programs count as deployed.

#include <string>

#include "zones/zone_listing.h"

namespace velkarn::testing {

inline ZoneRow ListedZone(std::string section, std::string dir, bool deployed) {
  ZoneRow zone;
  zone.section = std::move(section);
  zone.record.dir = std::move(dir);
  zone.programDeployed = deployed;
  return zone;
}

}  // namespace velkarn::testing
