#pragma once
// The zone list page on the in-memory window system, with a server root and a MySQL
// folder in a scratch directory.

#include <string>

#include "app/main_window.h"
#include "app/settings_page.h"
#include "platform/headless/headless_window_system.h"
#include "support/scratch_directory.h"
#include "zones/zone_list_page.h"

namespace velkarn::testing {

class ZoneListFixture {
 public:
  explicit ZoneListFixture(std::string_view name)
      : scratch(name),
        console{windows, scratch.Path()},
        mainWindow(windows),
        settingsPage(console, mainWindow),
        zoneList(console, mainWindow, [this] { settingsPage.LoadSettingsPage(); }) {
    console.settingsFilePath = scratch / "Velkarn.ini";
    console.settings.serverRoot = scratch / "VARazore";
    console.settings.mySqlDir = scratch / "MySQL";
    console.hooks.refreshZoneList = [this] { zoneList.RefreshZoneList(); };
    for (const char* folder : {"VARazore", "VARazore\\config", "VARazore\\GameServer", "MySQL",
                               "MySQL\\data"}) {
      MakeFixtureDirectory(scratch / folder);
    }
  }

  std::string Root(std::string_view relative) const {
    return console.settings.serverRoot + "\\" + std::string(relative);
  }
  void WriteRegistry(std::string_view text) { WriteFixtureFile(Root("config\\DirSet.ini"), text); }
  void WritePackageLabel(std::string_view label) {
    WriteFixtureFile(Root("config\\Config.ini"), "[Eail_bak]\r\nbiaoshi=" + std::string(label) + "\r\n");
  }
  std::vector<std::string> Row(int row) const {
    std::vector<std::string> cells;
    for (int column = 0; column < 10; ++column) cells.push_back(zoneList.list.Cell(row, column));
    return cells;
  }

  ScratchDirectory scratch;
  platform::headless::HeadlessWindowSystem windows;
  Console console;
  MainWindow mainWindow;
  SettingsPage settingsPage;
  ZoneListPage zoneList;
};

}  // namespace velkarn::testing
