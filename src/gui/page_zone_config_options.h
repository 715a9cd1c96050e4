#pragma once
// The configuration writer's options as the windows hold them: the external addresses in
// the settings page's boxes and the zone list's two radio buttons, read at the moment each
// value is written.

#include "gui/settings_page.h"
#include "zoneconfig/zone_config_options.h"
#include "gui/zone_list_page.h"

namespace velkarn {

class PageZoneConfigOptions final : public ZoneConfigOptions {
 public:
  PageZoneConfigOptions(SettingsPage& settingsPage, ZoneListPage& zoneList)
      : settingsPage_(settingsPage), zoneList_(zoneList) {}

  std::string ExternalAddress1() override { return settingsPage_.address1.Text(); }
  std::string ExternalAddress2() override { return settingsPage_.address2.Text(); }
  bool MsgPortPatchSelected() override { return zoneList_.msgPortPatch.Checked(); }
  bool ShellFilesSelected() override { return zoneList_.shellFiles.Checked(); }

 private:
  SettingsPage& settingsPage_;
  ZoneListPage& zoneList_;
};

}  // namespace velkarn
