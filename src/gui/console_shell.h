#pragma once
// The application shell: the start-up sequence, the side panel, the two looks and the
// closing confirmation of the main window.

#include <string>

#include "gui/console.h"
#include "gui/main_window.h"
#include "gui/settings_page.h"

namespace velkarn {

enum class StartupOutcome {
  Ready,        // the caption ends with "初始化成功！"
  SecondCopy,   // another copy of this version runs; the process ends
  NoDriveD,     // the machine has no drive D:; the process ends
};

class ConsoleShell {
 public:
  // `requiredDrive` is "D:" in the product; tests name a missing drive to see the refusal.
  ConsoleShell(Console& console, MainWindow& window, SettingsPage& settingsPage,
               std::string requiredDrive = "D:");

  // Runs when the main window has been created, in the order the console starts up in.
  StartupOutcome RunStartup();

 private:
  void WireSidePanel();
  bool ConfirmClose();

  Console& console_;
  MainWindow& window_;
  SettingsPage& settingsPage_;
  std::string requiredDrive_;
};

}  // namespace velkarn
