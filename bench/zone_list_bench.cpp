// One refresh of the zone list of 1,000 deployed zones, against what it can't do without:
// one read of DirSet.ini and one listing each of GameServer and of MySQL's data folder.
// Goal: a refresh costs at most 3 times those three. Also printed: 1,000 zones against 100
// (the cost grows linearly: goal <= 12).

#include <cstdio>
#include <string>

#include "bench_files.h"
#include "bench_timing.h"

#include "gui/main_window.h"
#include "gui/settings_page.h"
#include "gui/zone_list_page.h"
#include "platform/file_system.h"
#include "platform/headless/headless_window_system.h"
#include "util/file_utils.h"

namespace {

// Builds sections 1 to zones, whose Dir and SqlDBName match the folders and databases that
// PlaceZones creates.
std::string Registry(int zones) {
  std::string text;
  for (int zone = 1; zone <= zones; ++zone) {
    const std::string n = std::to_string(zone);
    text += "[" + n + "]\r\nServerName=魔域" + n + "\r\nDir=" + n + "区\r\nAccPort=" +
            std::to_string(7000 + zone) + "\r\nMsgPort=" + std::to_string(9000 + zone) +
            "\r\nPointPort=" + std::to_string(6000 + zone) + "\r\nSqlDBName=top" + n + "\r\n";
  }
  return text;
}

// Every zone of the larger registry deployed: its folder with Gameserver\config.ini, and
// its database folder.
bool PlaceZones(const std::string& gameServer, const std::string& data, int zones) {
  // Gives each zone a "<n>区\Gameserver" folder holding a 5-byte config.ini, plus a data\top<n>
  // folder. It stops at the first failure.
  for (int zone = 1; zone <= zones; ++zone) {
    const std::string n = std::to_string(zone);
    if (!velkarn::CreateDirectoryPath(gameServer + "\\" + n + "区\\Gameserver") ||
        !velkarn::CreateDirectoryPath(data + "\\top" + n) ||
        !::bench::WriteFile(gameServer + "\\" + n + "区\\Gameserver\\config.ini", "[x]\r\n", 5)) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main() {
  using namespace velkarn;
  const std::string root = platform::TemporaryFolder() + "velkarn-bench-zones";
  // Clears whatever an earlier run left behind, so the listings see only the zones this run
  // places.
  RemoveDirectoryTree(root);
  const std::string serverRoot = root + "\\VARazore";
  const std::string gameServer = serverRoot + "\\GameServer";
  const std::string data = root + "\\MySQL\\data";
  // The 1,000 zones are always placed; only the registry changes between the two sizes timed
  // below.
  if (!CreateDirectoryPath(serverRoot + "\\config") || !PlaceZones(gameServer, data, 1000)) {
    std::printf("zone list bench: could not place the zones below %s\n", root.c_str());
    return 1;
  }

  // The page runs on a headless window system, with settings pointing at the bench folders instead
  // of the user's own settings file.
  platform::headless::HeadlessWindowSystem windows;
  Console console{windows, root};
  console.settings.serverRoot = serverRoot;
  console.settings.mySqlDir = root + "\\MySQL";
  console.settingsFilePath = root + "\\Velkarn.ini";
  MainWindow mainWindow(windows);
  SettingsPage settingsPage(console, mainWindow);
  // The reload callback refreshes the settings page; the two trailing arguments are left null.
  ZoneListPage zoneList({windows, mainWindow.Window(), mainWindow.ConsolePage(), console.settings,
                         console.busyZones, [&] { settingsPage.LoadSettingsPage(); }, nullptr, nullptr});
  const std::string registry = serverRoot + "\\config\\DirSet.ini";

  double refresh[2] = {};
  const int sizes[2] = {100, 1000};
  // Times 100 zones first and then 1000, replacing the registry each time. Both refreshes list the
  // same 1,000 placed folders.
  for (int i = 0; i < 2; ++i) {
    platform::ReplaceFileBytes(registry, Registry(sizes[i]));
    refresh[i] = velkarn::bench::MedianMicroseconds([&] { zoneList.RefreshZoneList(); }, 9);
  }
  // After the loop the registry holds 1000 zones, so the page should show 1000 rows, with row 999
  // being zone 1000.
  const int rows = zoneList.list.RowCount();
  const bool allDeployed = rows == 1000 && zoneList.list.Cell(999, ZoneListPage::kProgramState) == "已部署" &&
                           zoneList.list.Cell(999, ZoneListPage::kDatabaseState) == "已部署";
  // The baseline is timed with the 1000-zone registry in place, the same one the larger refresh
  // read.
  const double readOnce = velkarn::bench::MedianMicroseconds([&] { platform::ReadFileBytes(registry); }, 9);
  const double listings = velkarn::bench::MedianMicroseconds(
      [&] {
        platform::ListMatchingEntries(gameServer + "\\*");
        platform::ListMatchingEntries(data + "\\*");
      },
      9);
  // Sums the registry read and the two listings, the work a refresh cannot avoid.
  const double baseline = readOnce + listings;
  std::printf("zone list refresh: 100 zones %.0f us, 1000 zones %.0f us (%d rows%s)\n", refresh[0], refresh[1],
              rows, allDeployed ? ", deployed" : ", NOT ALL SHOWN DEPLOYED");
  std::printf("one read of DirSet.ini %.0f us + the two folder listings %.0f us = %.0f us\n", readOnce, listings,
              baseline);
  // With ten times the zones, the goal of 12 allows a little more than linear growth.
  std::printf("refresh 1000 / 100 zones:             %.2fx (goal <= 12)\n", refresh[1] / refresh[0]);
  std::printf("refresh 1000 zones / read + listings: %.2fx (goal <= 3)\n", refresh[1] / baseline);
  // Removes the temporary folder with its zones, databases and registry.
  RemoveDirectoryTree(root);
  return 0;
}
