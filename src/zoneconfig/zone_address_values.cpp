/*
 * Compares the address keys in one zone's snapshot files with the values the configuration writer
 * would put there, and lists every key that differs. It then formats that list as lines for the
 * operator.
 */
#include "zoneconfig/zone_address_values.h"

#include "util/profile_snapshot.h"
#include "zoneconfig/package_label.h"

namespace velkarn {

std::vector<AddressValue> StaleAddressValues(const ZoneSnapshot& zone, std::string_view address1,
                                             std::string_view address2, std::string_view packageLabel) {
  struct Key {
    std::string_view file;
    std::string_view section;
    std::string_view key;
    std::string_view wanted;
  };
  // ACCOUNT_IP expects the loopback address or address 1 depending on the package label, as the
  // writer's account address rule does.
  const Key keys[] = {
      {"\\ACCServer\\config.ini", "System", "LoginIP1", address1},
      {"\\ACCServer\\config.ini", "System", "SecondMSgIP", address2},
      {"\\Gameserver\\shell.ini", "AccountServer", "ACCOUNT_IP", AccountIpIsLoopback(packageLabel) ? "127.0.0.1" : address1},
      {"\\syconfig.ini", "服务器配置", "ACCIP", address1},
  };
  // Only the extended writer writes syconfig.ini; a rewrite by the other would leave it.
  const bool toolFileWritten = WriterForPackageLabel(packageLabel) == ZoneConfigWriter::Extended;
  std::vector<AddressValue> values;
  for (const Key& key : keys) {
    if (key.file == "\\syconfig.ini" && !toolFileWritten) continue;
    const auto text = zone.configFiles.find(std::string(key.file));
    // A file the snapshot didn't read is skipped, so it never yields a value.
    if (text == zone.configFiles.end()) continue;
    std::string current = ProfileSnapshot(text->second).Value(key.section, key.key);
    if (current == key.wanted) continue;
    // The path becomes relative to the server root: dir "z1" and \ACCServer\config.ini give
    // GameServer\z1\ACCServer\config.ini.
    values.push_back({zone.section, "GameServer\\" + zone.record.dir + std::string(key.file), std::string(key.section),
                      std::string(key.key), std::move(current), std::string(key.wanted)});
  }
  return values;
}

std::string AddressValuesText(const std::vector<AddressValue>& values) {
  std::string text;
  for (const AddressValue& value : values) {
    text += value.zone + "区 " + value.file + " [" + value.section + "] " + value.key + "：" + value.current + " → " +
            value.wanted + "\r\n";
  }
  return text;
}

}  // namespace velkarn
