#pragma once
// "更新各区外网IP" of the zone list: detects the public address again, lists the zone
// files that announce another one, rewrites them through the configuration writer once the
// operator agrees, and keeps the new address in the settings page and Velkarn.ini.

#include "gui/console.h"
#include "gui/settings_page.h"
#include "gui/page_zone_config_options.h"
#include "zoneconfig/zone_address_values.h"
#include "gui/zone_list_view.h"

namespace velkarn {

// The files are written with the options the windows show once the new address stands in
// the settings page's box.
void RunAddressChange(Console& console, SettingsPage& settingsPage, ZoneListView& zoneList,
                      const ZoneConfigOptionsSource& options, platform::Window& owner);

}  // namespace velkarn
