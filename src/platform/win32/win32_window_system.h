#pragma once
// The window system of the product: real windows and Common Controls. Made on the
// thread that will run the windows; that thread is "the window thread" from then on.
// This header is free of <windows.h>, so the composition root can include it.

#include <memory>

#include "platform/window_system.h"

namespace velkarn::platform {

std::unique_ptr<WindowSystem> MakeWin32WindowSystem();

}  // namespace velkarn::platform
