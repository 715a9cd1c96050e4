/*
 * Drives TimedMessageBox through the headless window system, which logs each box as its title and
 * text. A queued answer closes the next box; without one the box times out.
 */
#include "gui/timed_message_box.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_window_system.h"

namespace velkarn {
namespace {

// After the unanswered box the headless clock stands at 5000 ms. A box with no title gets the
// default title 友情提醒, even when only typeCode is set.
TEST(TimedMessageBox, DefaultsAndAnswerCodes) {
  platform::headless::HeadlessWindowSystem windows;
  EXPECT_EQ(TimedMessageBox(windows, "发现新版本"), 31999) << "unanswered, it times out";
  EXPECT_EQ(windows.NowMs(), 5000u);
  windows.AnswerNextTimedMessage(platform::MessageAnswer::Ok);
  EXPECT_EQ(TimedMessageBox(windows, "x", {.title = "更新", .timeoutMs = 100}), 0) << "OK gives 0";
  windows.AnswerNextTimedMessage(platform::MessageAnswer::Cancel);
  EXPECT_EQ(TimedMessageBox(windows, "y", {.typeCode = 33}), 1) << "Cancel gives 1";
  EXPECT_EQ(windows.Log(), (std::vector<std::string>{"timed 友情提醒|发现新版本", "timed 更新|x",
                                                     "timed 友情提醒|y"}));
}

}  // namespace
}  // namespace velkarn
