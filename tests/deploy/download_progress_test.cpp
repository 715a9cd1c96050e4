/*
 * Tests that turn one download report into a status line, a caption and a bar position out of
 * 10000, and that carry a remaining-time estimate from one report to the next.
 * ShowDownloadProgress updates the RemainingTimeEstimate it is given but puts the estimate's
 * previous value into the caption, so reports must go through the same estimate object in order.
 */
#include "packages/download_progress.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

TEST(DownloadProgress, NumbersInTheirShortestForm) {
  // Rounding is to two places and trailing zeros are dropped: 0.004 gives "0", 0.005 gives "0.01",
  // and 2.0 gives "2".
  const std::pair<double, const char*> cases[] = {
      {1.5, "1.5"}, {2.0, "2"}, {0.25, "0.25"}, {0.004, "0"}, {0.005, "0.01"}, {1234.567, "1234.57"}, {0, "0"}};
  for (const auto& [value, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(TwoDecimalText(value), text);
  }
}

TEST(DownloadProgress, StatusCaptionAndBarOfOneReport) {
  RemainingTimeEstimate estimate;
  // 1 MiB of 4 MiB after 2 s, 1 MiB in this transfer: 512 KB/s, 3072 KB left = 6 s.
  const DownloadProgressView first = ShowDownloadProgress({4194304, 1048576, 2000, 1048576}, estimate);
  EXPECT_EQ(first.status, "1MB/4MB  512KB/秒");
  EXPECT_EQ(first.caption, "自动更新程序......所用时间:2秒 剩余：0秒") << "the estimate of the previous report";
  EXPECT_EQ(first.barPosition, 2500);
  EXPECT_EQ(estimate.seconds, 6);
  // 1572864 of 4194304 bytes is 3750 of 10000, and 2999 ms shows as 2 s, so elapsed time is cut,
  // not rounded.
  const DownloadProgressView second = ShowDownloadProgress({4194304, 1572864, 2999, 1572864}, estimate);
  EXPECT_EQ(second.caption, "自动更新程序......所用时间:2秒 剩余：6秒");
  EXPECT_EQ(second.barPosition, 3750);
}

TEST(DownloadProgress, OnlyTheSecondsOfTheEstimateAreShown) {
  RemainingTimeEstimate estimate{125};
  EXPECT_EQ(ShowDownloadProgress({100, 1, 1000, 0}, estimate).caption, "自动更新程序......所用时间:1秒 剩余：5秒");
  EXPECT_EQ(estimate.seconds, 125) << "no speed, no new estimate";
}

TEST(DownloadProgress, WithoutATotalTheBarStaysAndNothingRemains) {
  RemainingTimeEstimate estimate{30};
  const DownloadProgressView view = ShowDownloadProgress({0, 2097152, 1000, 2097152}, estimate);
  EXPECT_EQ(view.status, "2MB/0MB  2048KB/秒");
  EXPECT_EQ(view.barPosition, 0);
  EXPECT_EQ(estimate.seconds, 0) << "not a negative time";
  // A server that announced less than it sends: the bar stops at its end.
  EXPECT_EQ(ShowDownloadProgress({1000, 3000, 1000, 3000}, estimate).barPosition, 10000);
}

}  // namespace
}  // namespace velkarn
