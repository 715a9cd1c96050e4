#pragma once
// A big zone of Server.dat made from the zone registry: one small zone per registered
// zone, in registry order, named as the zone and reached at the console's external
// addresses on the zone's account port.

#include <string>
#include <string_view>
#include <vector>

#include "clienttools/server_list.h"
#include "zones/zone_listing.h"

namespace velkarn {

// The settings page's two external addresses; an empty second one repeats the first.
struct ListAddresses {
  std::string address1;
  std::string address2;
};

// The small zones for the registry's zones. Cells: 小区名字 and 服务器名 the ServerName (the
// Dir when it is empty); IP端口 and IP端口2 address 1 with the AccPort; IP端口1 address 2 with
// the AccPort. The two cells the list carries unchanged are taken from the small zone of
// `previous` with the same name, else 0 and 0.0.0.0.
std::vector<SmallZone> SmallZonesFromRegistry(const std::vector<ZoneRow>& zones,
                                              const ListAddresses& addresses, const BigZone* previous);

// Replaces the small zones of the edition's first big zone named `bigZoneName` with
// those of the registry, or appends a big zone of that name. Gives its 0-based index.
std::size_t PutRegistryBigZone(ServerListEdition& edition, std::string_view bigZoneName,
                               const std::vector<ZoneRow>& zones, const ListAddresses& addresses);

}  // namespace velkarn
