// The pauses between server starts, read from what the operator typed.

#include "process/start_interval.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

TEST(IntervalPause, TheLeadingWholeSecondsNeverNegative) {
  struct Case {
    const char* text;
    int milliseconds;
  };
  const Case cases[] = {{"10", 10000}, {"3", 3000}, {"5s", 5000}, {"abc", 0}, {"-2", 0}, {"", 0},
                        {"  7", 7000}, {"+4", 4000}, {"2.9", 2000}, {"99999999", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(IntervalPauseMs(c.text), c.milliseconds) << c.text;
}

}  // namespace
}  // namespace velkarn
