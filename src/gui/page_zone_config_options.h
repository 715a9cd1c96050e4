#pragma once
// The configuration writer's options as the windows show them: the external addresses in
// the settings page's boxes and the zone list's two radio buttons. A page reads them on the
// window thread when an operation starts; the operation writes every file with those
// values and never reads a window itself.

#include <functional>

#include "gui/settings_page.h"
#include "gui/zone_list_page.h"
#include "zoneconfig/zone_config_options.h"

namespace velkarn {

// Where a page takes the options from when an operation starts.
using ZoneConfigOptionsSource = std::function<FixedZoneConfigOptions()>;

// The source of the windows: the boxes as they stand now.
class PageZoneConfigOptions {
 public:
  PageZoneConfigOptions(const SettingsPage& settingsPage, const ZoneListPage& zoneList)
      : settingsPage_(settingsPage), zoneList_(zoneList) {}

  FixedZoneConfigOptions operator()() const {
    return {settingsPage_.address1.Text(), settingsPage_.address2.Text(), zoneList_.msgPortPatch.Checked(),
            zoneList_.shellFiles.Checked()};
  }

 private:
  const SettingsPage& settingsPage_;
  const ZoneListPage& zoneList_;
};

}  // namespace velkarn
