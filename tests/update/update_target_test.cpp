#include "update/update_target.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

TEST(UpdateTargetTest, NamesTheNewProgramBesideTheRunningOne) {
  EXPECT_EQ(UpdateTargetFile("D:\\Tools", "2.1.0"), "D:\\Tools/Velkarn[2.1.0].exe");
  EXPECT_EQ(UpdateTargetFile("C:\\魔域\\控制台", "2.10.3"), "C:\\魔域\\控制台/Velkarn[2.10.3].exe");
}

TEST(UpdateTargetTest, BarShowsThousandthsOnlyWithATotal) {
  const struct {
    std::int64_t received;
    std::int64_t total;
    int position;
  } cases[] = {
      {0, 0, 0},
      {5000, 0, 0},          // no total announced: the bar stays at 0
      {5000, -1, 0},
      {0, 4000, 0},
      {1, 4000, 0},
      {4, 4000, 1},
      {1999, 4000, 499},     // the whole thousandths only
      {2000, 4000, 500},
      {4000, 4000, 1000},
      {6000, 4000, 1000},    // more than announced stops at the end
      {std::int64_t{3} << 40, std::int64_t{4} << 40, 750},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.received) + " of " + std::to_string(c.total));
    EXPECT_EQ(UpdateBarPosition(c.received, c.total), c.position);
  }
}

}  // namespace
}  // namespace velkarn
