#pragma once
// A console on the in-memory window system, with its program directory in a scratch
// folder, ready for start-up or for driving the settings page.

#include <memory>
#include <string>
#include <vector>

#include "gui/console_shell.h"
#include "platform/headless/headless_window_system.h"
#include "support/scratch_directory.h"

namespace velkarn::testing {

class ConsoleFixture {
 public:
  explicit ConsoleFixture(std::string_view name, std::string requiredDrive = "D:")
      : scratch(name),
        console{windows, scratch.Path()},
        mainWindow(windows),
        settingsPage(console, mainWindow),
        shell(console, mainWindow, settingsPage, std::move(requiredDrive)) {
    console.settingsFilePath = scratch / "Velkarn.ini";
    console.settings.serverRoot = scratch / "VARazore";
    console.settings.mySqlDir = scratch / "MySQL";
    console.hooks.refreshZoneList = [this] { settingsPage.LoadSettingsPage(); };
  }

  ScratchDirectory scratch;
  platform::headless::HeadlessWindowSystem windows;
  Console console;
  MainWindow mainWindow;
  SettingsPage settingsPage;
  ConsoleShell shell;
};

}  // namespace velkarn::testing
