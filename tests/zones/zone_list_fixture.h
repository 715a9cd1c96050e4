/*
 * Wires a ZoneListPage into the console fixture's windows, main window, settings and busy-zone
 * set. Its callbacks reload the settings page, show or hide the tool buttons, and open folders
 * through the shell hook. The helpers write the registry and package label under the server root
 * and read a whole row of list cells.
 */
#pragma once
// The zone list page on the in-memory window system, with the server root and the MySQL
// folder made in the scratch directory.

#include <string>

#include "support/console_fixture.h"
#include "gui/zone_list_page.h"

namespace velkarn::testing {

class ZoneListFixture : public ConsoleFixture {
 public:
  explicit ZoneListFixture(std::string_view name)
      : ConsoleFixture(name),
        zoneList({windows, mainWindow.Window(), mainWindow.ConsolePage(), console.settings, console.busyZones,
                  [this] { settingsPage.LoadSettingsPage(); },
                  [this](bool visible) { mainWindow.ShowToolButtons(visible); },
                  [this](const std::string& folder) { CallHook(console.hooks.openWithShell, folder); }}) {
    // zoneList is already built when the body runs, so the hook can refer to it.
    console.hooks.refreshZoneList = [this] { zoneList.RefreshZoneList(); };
    for (const char* folder : {"VARazore", "VARazore\\config", "VARazore\\GameServer", "MySQL",
                               "MySQL\\data"}) {
      MakeFixtureDirectory(scratch / folder);
    }
  }

  // Joins with a single backslash and does no other path handling.
  std::string Root(std::string_view relative) const {
    return console.settings.serverRoot + "\\" + std::string(relative);
  }
  void WriteRegistry(std::string_view text) { WriteFixtureFile(Root("config\\DirSet.ini"), text); }
  void WritePackageLabel(std::string_view label) {
    // Each call replaces the whole Config.ini, so only the latest label remains.
    WriteFixtureFile(Root("config\\Config.ini"), "[Eail_bak]\r\nbiaoshi=" + std::string(label) + "\r\n");
  }
  // Reads all ten columns of one row, in order.
  std::vector<std::string> Row(int row) const {
    std::vector<std::string> cells;
    for (int column = 0; column < 10; ++column) cells.push_back(zoneList.list.Cell(row, column));
    return cells;
  }

  ZoneListPage zoneList;
};

}  // namespace velkarn::testing
