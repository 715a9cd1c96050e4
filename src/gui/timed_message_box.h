#pragma once
// A message box that closes itself after a time-out.

#include <optional>
#include <string>

#include "platform/window_system.h"

namespace velkarn {

struct TimedMessageBoxOptions {
  std::optional<int> typeCode;      // Windows button and icon flags; 0 (one OK button) if not given
  std::optional<std::string> title;  // "友情提醒" if not given
  platform::Window* owner = nullptr;  // callers pass the window the box belongs to
  std::optional<int> timeoutMs;      // 5000 if not given
};

// Gives the platform's answer code minus 1: OK 0, Cancel 1, timed out 31999.
int TimedMessageBox(platform::WindowSystem& windows, const std::string& text,
                    const TimedMessageBoxOptions& options = {});

}  // namespace velkarn
