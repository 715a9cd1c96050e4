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

// Wakes the loop of this thread that waits for its next posted message, so that it asks
// `keepRunning` again. A message sent from another thread or program (a close from Task
// Manager, a logoff) is handled inside that wait, which then goes on waiting: a window it
// destroys calls this, or the loop waiting for that window would never see it gone. The
// wake-up is a thread message that every loop, ours and modal ones, drops unseen.
void WakeMessageLoop();

}  // namespace velkarn::platform::win32
