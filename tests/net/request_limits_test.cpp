// The limits the console's own requests go out with: the figures docs/decisions.md gives
// for a server that hangs, trickles or never ends. The fault tests pass shorter ones.

#include <gtest/gtest.h>

#include <chrono>

#include "packages/download_file.h"
#include "packages/package_manifest.h"
#include "net/echo_page.h"
#include "update/update_check.h"

namespace velkarn {
namespace {

using namespace std::chrono_literals;

TEST(RequestLimits, EverySmallAnswerHasAMinuteThirtySecondTimeoutsAndASizeLimit) {
  struct Case {
    const char* what;
    AnswerLimits limits;
    std::size_t maxBytes;
  };
  const Case cases[] = {
      {"echo page", kEchoPageLimits, 64 * 1024},
      {"manifest", kManifestLimits, 1024 * 1024},
      {"manifest signature", kManifestSignatureLimits, 4096},
      {"update answer", kUpdateAnswerLimits, 16 * 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.limits.maxBytes, c.maxBytes);
    EXPECT_EQ(c.limits.deadline, 60s);
    EXPECT_EQ(c.limits.timeouts.connect, 30s);
    EXPECT_EQ(c.limits.timeouts.silence, 30s);
  }
}

TEST(RequestLimits, ADownloadEndsAfterThirtySilentSecondsOrBelowOneKiBAMinute) {
  const DownloadPace pace;
  EXPECT_EQ(pace.timeouts.connect, 30s);
  EXPECT_EQ(pace.timeouts.silence, 30s);
  EXPECT_EQ(pace.floorBytes, 1024u);
  EXPECT_EQ(pace.floorWindow, 60s);
}

}  // namespace
}  // namespace velkarn
