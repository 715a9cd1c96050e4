/*
 * Builds a Server.dat big zone from registry rows. SmallZonesFromRegistry turns each row into one
 * small zone, and PutRegistryBigZone places the result in an edition by big-zone name. The only
 * state passed between them is the old big zone of that name, which is read for its two carried
 * cells before it is replaced.
 */
#include "clienttools/server_list_from_registry.h"

#include <algorithm>

namespace velkarn {

std::vector<SmallZone> SmallZonesFromRegistry(const std::vector<ZoneRow>& zones,
                                              const ListAddresses& addresses, const BigZone* previous) {
  const std::string& second = addresses.address2.empty() ? addresses.address1 : addresses.address2;
  std::vector<SmallZone> smallZones;
  for (const ZoneRow& zone : zones) {
    const std::string& name = zone.record.serverName.empty() ? zone.record.dir : zone.record.serverName;
    SmallZone small;
    small.cells[kZoneName] = name;
    small.cells[kServerName] = name;
    small.cells[kAccAddress] = addresses.address1 + ":" + zone.record.accPort;
    small.cells[kAddress1] = second + ":" + zone.record.accPort;
    small.cells[kAddress2] = addresses.address1 + ":" + zone.record.accPort;
    small.cells[kExtraNumber] = "0";
    small.cells[kExtraAddress] = "0.0.0.0";
    // Only the first old small zone whose ZoneName equals the new name is copied; with no previous
    // big zone the defaults stay.
    for (std::size_t i = 0; previous && i < previous->SmallZoneCount(); ++i) {
      if (previous->Cell(i, kZoneName) != name) continue;
      small.cells[kExtraNumber] = previous->Cell(i, kExtraNumber);
      small.cells[kExtraAddress] = previous->Cell(i, kExtraAddress);
      break;
    }
    smallZones.push_back(std::move(small));
  }
  return smallZones;
}

std::size_t PutRegistryBigZone(ServerListEdition& edition, std::string_view bigZoneName,
                               const std::vector<ZoneRow>& zones, const ListAddresses& addresses) {
  const auto found = std::find_if(edition.bigZones.begin(), edition.bigZones.end(),
                                  [&](const BigZone& bigZone) { return bigZone.name == bigZoneName; });
  const BigZone* previous = found == edition.bigZones.end() ? nullptr : &*found;
  // `made` is built while `previous` still points into bigZones, before push_back could reallocate
  // them and leave that pointer dangling.
  BigZone made(std::string(bigZoneName), SmallZonesFromRegistry(zones, addresses, previous));
  if (found == edition.bigZones.end()) {
    edition.bigZones.push_back(std::move(made));
    return edition.bigZones.size() - 1;
  }
  *found = std::move(made);
  return static_cast<std::size_t>(found - edition.bigZones.begin());
}

}  // namespace velkarn
