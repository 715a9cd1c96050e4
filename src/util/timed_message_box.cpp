/*
 * Shows a timed message, using defaults for an unset title, type code and timeout (5000 ms), and
 * returns the window system's result less one.
 */
#include "util/timed_message_box.h"

namespace velkarn {

int TimedMessageBox(platform::WindowSystem& windows, const std::string& text,
                    const TimedMessageBoxOptions& options) {
  return windows.ShowTimedMessage(text, options.title.value_or("友情提醒"), options.typeCode.value_or(0),
                                  options.owner, options.timeoutMs.value_or(5000)) -
         1;
}

}  // namespace velkarn
