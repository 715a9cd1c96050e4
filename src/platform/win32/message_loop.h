#pragma once
// The window thread's message loops: until a window closes, and for a pause.

#include <functional>

#include "platform/win32/win32_headers.h"

namespace velkarn::platform::win32 {

// Handles messages until `keepRunning` turns false, calling `afterEach` after every
// message. A WM_QUIT ends the loop and is posted again for the loop outside.
void RunMessagesWhile(const std::function<bool()>& keepRunning,
                      const std::function<void()>& afterEach);

// Handles messages for `milliseconds`, then returns; a WM_QUIT ends it early.
void RunMessagesFor(int milliseconds, const std::function<void()>& afterEach);

}  // namespace velkarn::platform::win32
