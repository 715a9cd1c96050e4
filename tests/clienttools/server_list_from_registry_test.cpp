// A big zone of Server.dat made from the registry: the cells of each small zone, the
// carried cells kept from the small zone of the same name, and the file written and read
// back with them.

#include "clienttools/server_list_from_registry.h"

#include <gtest/gtest.h>

#include "clienttools/server_list_codec.h"

namespace velkarn {
namespace {

std::vector<ZoneRow> Registry() {
  ZoneRow first{"1", {}};
  first.record.serverName = "一区";
  first.record.dir = "1区";
  first.record.accPort = "7001";
  ZoneRow second{"2", {}};
  second.record.dir = "2区";
  second.record.accPort = "7002";
  return {first, second};
}

TEST(ServerListFromRegistry, ReplacesTheNamedBigZoneKeepingTheCarriedCellsOfTheSameName) {
  ServerList list;
  list.editions.resize(1);
  list.editions[0].bigZones.push_back(BigZone("电信区", {SmallZone{{"一区", "old", "9.9.9.9:1", "", "", "7", "1.2.3.4"}},
                                                         SmallZone{{"旧区", "old", "9.9.9.9:2", "", "", "8", "5.6.7.8"}}}));
  list.editions[0].bigZones.push_back(BigZone("网通区", {}));

  EXPECT_EQ(PutRegistryBigZone(list.editions[0], "电信区", Registry(), {"203.0.113.7", "198.51.100.2"}), 0u);
  ASSERT_EQ(list.editions[0].bigZones.size(), 2u);
  const std::vector<SmallZone> expected = {
      SmallZone{{"一区", "一区", "203.0.113.7:7001", "198.51.100.2:7001", "203.0.113.7:7001", "7", "1.2.3.4"}},
      SmallZone{{"2区", "2区", "203.0.113.7:7002", "198.51.100.2:7002", "203.0.113.7:7002", "0", "0.0.0.0"}}};
  EXPECT_EQ(list.editions[0].bigZones[0].SmallZones(), expected);

  // Written and read back, the file holds the same list.
  ServerList read;
  ASSERT_EQ(LoadServerList(SaveServerList(list), read).damagePosition, 0u);
  EXPECT_EQ(read, list);
}

TEST(ServerListFromRegistry, AppendsABigZoneOfANewNameAndRepeatsTheFirstAddressWhenThereIsNoSecond) {
  ServerListEdition edition;
  edition.bigZones.push_back(BigZone("电信区", {}));
  EXPECT_EQ(PutRegistryBigZone(edition, "新大区", Registry(), {"203.0.113.7", ""}), 1u);
  ASSERT_EQ(edition.bigZones.size(), 2u);
  EXPECT_EQ(edition.bigZones[0].SmallZoneCount(), 0u);
  EXPECT_EQ(edition.bigZones[1].name, "新大区");
  EXPECT_EQ(edition.bigZones[1].Cell(1, kAddress1), "203.0.113.7:7002");
}

}  // namespace
}  // namespace velkarn
