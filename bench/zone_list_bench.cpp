// One refresh of the zone list, for registries of 100 and 1,000 zones. Printed as the
// ratio of 1,000 zones to 100 zones (goal <= 12: the cost grows linearly) and as the ratio
// of a 1,000-zone refresh to one read of its DirSet.ini (goal <= 10).

#include <cstdio>
#include <string>

#include "bench_timing.h"

#include "gui/main_window.h"
#include "gui/settings_page.h"
#include "platform/file_system.h"
#include "platform/headless/headless_window_system.h"
#include "util/file_utils.h"
#include "gui/zone_list_page.h"

namespace {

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

}  // namespace

int main() {
  using namespace velkarn;
  const std::string root = "D:\\velkarn-bench-zones";
  CreateDirectoryPath(root + "\\VARazore\\config");
  CreateDirectoryPath(root + "\\VARazore\\GameServer");
  CreateDirectoryPath(root + "\\MySQL\\data");

  platform::headless::HeadlessWindowSystem windows;
  Console console{windows, root};
  console.settings.serverRoot = root + "\\VARazore";
  console.settings.mySqlDir = root + "\\MySQL";
  console.settingsFilePath = root + "\\Velkarn.ini";
  MainWindow mainWindow(windows);
  SettingsPage settingsPage(console, mainWindow);
  ZoneListPage zoneList({windows, mainWindow.Window(), mainWindow.ConsolePage(), console.settings,
                         console.busyZones, [&] { settingsPage.LoadSettingsPage(); }, nullptr, nullptr});
  const std::string registry = console.settings.serverRoot + "\\config\\DirSet.ini";

  double refresh[2] = {};
  double readOnce = 0;
  const int sizes[2] = {100, 1000};
  for (int i = 0; i < 2; ++i) {
    platform::ReplaceFileBytes(registry, Registry(sizes[i]));
    refresh[i] = bench::MedianMicroseconds([&] { zoneList.RefreshZoneList(); }, 9);
    if (sizes[i] == 1000) readOnce = bench::MedianMicroseconds([&] { platform::ReadFileBytes(registry); }, 9);
  }
  std::printf("zone list refresh: 100 zones %.0f us, 1000 zones %.0f us; one read of DirSet.ini %.0f us\n",
              refresh[0], refresh[1], readOnce);
  std::printf("refresh 1000 / 100 zones:      %.2fx (goal <= 12)\n", refresh[1] / refresh[0]);
  std::printf("refresh 1000 zones / one read: %.2fx (goal <= 10)\n", refresh[1] / readOnce);
  RemoveDirectoryTree(root);
  return 0;
}
