#pragma once
// The external addresses a zone's configuration files announce to players: the account
// server's login addresses, the game server's account address and the tool file's ACC
// address. Finds the values that differ from what the configuration writer would write
// with the given addresses.

#include <string>
#include <string_view>
#include <vector>

#include "zoneconfig/zone_consistency.h"

namespace velkarn {

// The zone list's item that rewrites the zones' addresses after a new detection.
inline constexpr char kChangeAddressItem[] = "更新各区外网IP";

struct AddressValue {
  std::string zone;     // section
  std::string file;     // relative to the server root
  std::string section;  // INI section
  std::string key;
  std::string current;
  std::string wanted;
};

// The address keys of the zone's files present in `zone.configFiles` whose value differs.
// `packageLabel` decides, as the writer does, the game server's account address and
// whether syconfig.ini is written at all.
std::vector<AddressValue> StaleAddressValues(const ZoneSnapshot& zone, std::string_view address1,
                                             std::string_view address2, std::string_view packageLabel);

// "1区 ACCServer\config.ini [System] LoginIP1: 1.2.3.4 → 5.6.7.8", one line each, CR LF.
std::string AddressValuesText(const std::vector<AddressValue>& values);

}  // namespace velkarn
