#pragma once
// Writes the current zone's server configuration files: walks the steps of the classic or
// the extended writer, reading every value at the moment its key is written, and runs the
// MSG port patch, the shell files and the zone icon where the steps call for them.

#include "app/console.h"
#include "app/settings_page.h"
#include "zoneconfig/package_label.h"
#include "zones/zone_list_page.h"

namespace velkarn {

class ZoneConfigWriterRunner {
 public:
  ZoneConfigWriterRunner(Console& console, ZoneListPage& zoneList, SettingsPage& settingsPage)
      : console_(console), zoneList_(zoneList), settingsPage_(settingsPage) {}

  void WriteZoneConfig();
  void WriteZoneConfigExtended();
  // Chooses the writer by the package label; a label of no known version writes nothing.
  void WriteZoneConfigForPackage();

 private:
  void Run(ZoneConfigWriter writer);

  Console& console_;
  ZoneListPage& zoneList_;
  SettingsPage& settingsPage_;
};

}  // namespace velkarn
