#pragma once
// What the console's windows share for the life of the process: the window system, the
// settings read at start-up, and the calls into subsystems that the shell makes.

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "operations/busy_zones.h"
#include "platform/named_event.h"
#include "platform/window_system.h"
#include "settings/named_settings.h"
#include "settings/server_config.h"

namespace velkarn {

// Calls from the shell into subsystems; one that is not set does nothing (CallHook).
struct ConsoleHooks {
  std::function<void()> checkVersion;
  std::function<std::string()> detectExternalAddress;
  std::function<void()> refreshZoneList;
  std::function<void()> refreshMySqlStatus;
  // Opens a web address or a folder with the shell.
  std::function<void(const std::string& target)> openWithShell;
};

// Calls `hook` when it is set; otherwise gives what its result type makes by default.
template <typename Hook, typename... Args>
auto CallHook(const Hook& hook, Args&&... args) {
  using Result = decltype(hook(std::forward<Args>(args)...));
  if (!hook) return Result();
  return hook(std::forward<Args>(args)...);
}

struct Console {
  platform::WindowSystem& windows;
  std::string programDirectory;  // where the program file and its settings files live
  NamedSettings settings;
  std::string settingsFilePath;  // "Velkarn.ini" beside the program
  std::string externalAddress;
  StartIntervals startIntervals;
  ConsoleHooks hooks;
  std::unique_ptr<platform::NamedEvent> instanceMarker;
  BusyZones busyZones;
};

}  // namespace velkarn
