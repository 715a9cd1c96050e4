#pragma once
// "更新各区外网IP" of the zone list: detects the public address again, lists the zone
// files that announce another one, rewrites them through the configuration writer once the
// operator agrees, and keeps the new address in the settings page and Velkarn.ini.

#include "gui/console.h"
#include "gui/settings_page.h"
#include "zoneconfig/zone_config_options.h"
#include "zoneconfig/zone_address_values.h"
#include "gui/zone_list_view.h"

namespace velkarn {

// `options` reads the settings page's address boxes, as every configuration write does.
void RunAddressChange(Console& console, SettingsPage& settingsPage, ZoneListView& zoneList,
                      ZoneConfigOptions& options, platform::Window& owner);

}  // namespace velkarn
