#pragma once
// The console's message boxes: the five forms over MessageBoxW, and a box that closes
// itself after a time-out.

#include <optional>
#include <string_view>

#include "platform/window_system.h"
#include "platform/win32/win32_headers.h"

namespace velkarn::platform::win32 {

MessageAnswer ShowMessageBox(const MessageBoxArgs& args, HWND owner);

// MessageBoxTimeout ignores its time-out under Wine; this box is a MessageBoxW that a
// thread timer ends. nullopt when it timed out.
std::optional<MessageAnswer> ShowTimedMessageBox(const MessageBoxArgs& args, HWND owner, int timeoutMs);

}  // namespace velkarn::platform::win32
