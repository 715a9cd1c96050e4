// Servers that misbehave (the package service's faults) against the two ways the console
// asks the network: small answers read into memory, and downloads streamed to disk. Every
// request ends within its limits, says what went wrong, keeps its memory small and
// leaves no file behind. The limits here are short so that each case ends in seconds.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>

#include "bench/process_memory.h"
#include "packages/download_file.h"
#include "packages/package_manifest.h"
#include "deploy/package_service_client.h"
#include "net/echo_page.h"
#include "net/http_request.h"
#include "support/scratch_directory.h"
#include "update/update_check.h"

namespace velkarn {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::PackageServiceClient;
using testing::ReadFixtureFolder;
using testing::ScratchDirectory;

constexpr platform::HttpTimeouts kShortTimeouts{.connect = 2s, .silence = 1s};
constexpr AnswerLimits kShortAnswerLimits{.maxBytes = 64 * 1024, .deadline = 3s, .timeouts = kShortTimeouts};
constexpr DownloadPace kShortPace{.timeouts = kShortTimeouts, .floorBytes = 1024, .floorWindow = 2s};
// A generous bound for "it ends": the deadline or the floor's window, one more silence,
// and Wine's slack. Without the limits these cases run for minutes, hours or for ever.
constexpr auto kEndsWithin = 15s;
// What a case may add to the peak working set. An endless body read into memory grows
// it by a hundred MB a second.
constexpr std::uint64_t kGrowthAllowed = 8u << 20;

std::uint64_t PeakWorkingSet() { return bench::PeakMemoryOfThisProcess().workingSetBytes; }

// Text that no fault changes: "line 1\r\nline 2\r\n…".
std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

// Measures one request: how long it took and how much the peak working set grew.
template <typename Request>
auto Measured(Request request, Clock::duration& elapsed, std::uint64_t& growth) {
  const std::uint64_t peakBefore = PeakWorkingSet();
  const auto start = Clock::now();
  auto result = request();
  elapsed = Clock::now() - start;
  // Wine's figure can come back a little lower than before.
  const std::uint64_t peakAfter = PeakWorkingSet();
  growth = peakAfter > peakBefore ? peakAfter - peakBefore : 0;
  return result;
}

TEST(SmallAnswerFaults, AnAnswerThatDoesNotArriveWholeInTimeIsNoAnswer) {
  PackageServiceClient service;
  const std::string answer = Lines(2000);  // 25 KB
  service.Publish("answer.txt", answer);
  struct Case {
    const char* what;
    const char* faults;
    std::string body;        // what the request gives
    std::string statusLine;  // the head's first line; empty: the head is left as it was
  };
  const Case cases[] = {
      {"a healthy answer", "", answer, "HTTP/1.1 200 OK"},
      {"an error status still answers", "/answer.txt not-found", "", "HTTP/1.1 404 Not Found"},
      {"no answer at all", "/answer.txt hang", "", ""},
      {"the headers and then nothing", "/answer.txt silent-body", "", ""},
      {"a byte every 10 ms, past the deadline", "/answer.txt drip=0.01", "", ""},
      {"a body that never ends", "/answer.txt endless", "", ""},
      {"a body cut short", "/answer.txt drop-after=1000", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    service.SetFaults(c.faults);
    std::string head = "untouched";
    Clock::duration elapsed{};
    std::uint64_t growth = 0;
    const std::string body = Measured(
        [&] { return HttpGetSmallAnswer(service.Url("answer.txt"), kShortAnswerLimits, &head); }, elapsed, growth);

    if (c.statusLine == "HTTP/1.1 404 Not Found") {
      EXPECT_NE(body.find("404 Not Found"), std::string::npos) << body;
    } else {
      // Compared whole, reported by size: the bodies are long.
      EXPECT_TRUE(body == c.body) << body.size() << " bytes instead of " << c.body.size();
    }
    if (c.statusLine.empty()) {
      EXPECT_EQ(head, "untouched");
    } else {
      EXPECT_TRUE(head.starts_with(c.statusLine + "\r\n")) << head;
    }
    EXPECT_LT(elapsed, kEndsWithin);
    EXPECT_LT(growth, kGrowthAllowed);
  }
}

// The callers with their own limits: an endless answer is cut at its size limit at once
// and counts the way each caller counts a failed request.
TEST(SmallAnswerFaults, EachCallerTakesAnEndlessAnswerForNone) {
  PackageServiceClient service;
  const std::string key = service.PublicKey();
  const auto echo = [&] { return DetectExternalAddress(service.Url("ip")); };
  const auto manifest = [&] {
    const FetchedManifest fetched = FetchManifest(service.Url("signed.txt"), key);
    return std::string(fetched.reached ? "reached " : "not reached ") +
           ManifestSignatureFailureText(fetched.signature);
  };
  const auto update = [&] {
    return std::string(UpdateCheckFailureText(QueryUpdateService(service.Url("update"), key, "2.0.2")));
  };
  const std::string noSignature = ManifestSignatureFailureText(ManifestSignatureStatus::kMissingSignature);
  const std::string validSignature = ManifestSignatureFailureText(ManifestSignatureStatus::kValid);
  const std::string unreachable = UpdateCheckFailureText({UpdateCheckStatus::kUnreachable});
  struct Caller {
    const char* what;
    std::function<std::string()> ask;
    const char* faults;
    std::string outcome;
  };
  const Caller callers[] = {
      {"the echo page", echo, "", "127.0.0.1"},
      {"an endless echo page", echo, "/ip endless", ""},
      {"the manifest", manifest, "", "reached " + validSignature},
      {"an endless manifest", manifest, "/signed.txt endless", "not reached " + noSignature},
      {"an endless signature", manifest, "/signed.txt.sig endless", "reached " + noSignature},
      {"an update answer", update, "", UpdateCheckFailureText({UpdateCheckStatus::kServiceFailure,
                                                               {},
                                                               "更新服务暂时没有版本信息，请稍后再试。"})},
      {"an endless update answer", update, "/update endless", unreachable},
  };
  for (const Caller& c : callers) {
    SCOPED_TRACE(c.what);
    service.SetFaults(c.faults);
    Clock::duration elapsed{};
    std::uint64_t growth = 0;
    EXPECT_EQ(Measured(c.ask, elapsed, growth), c.outcome);
    EXPECT_LT(elapsed, kEndsWithin);
    EXPECT_LT(growth, kGrowthAllowed);
  }
}

TEST(DownloadFaults, AFaultyServerEndsTheDownloadAsFailedAndLeavesNoFile) {
  PackageServiceClient service;
  service.Publish("file.zip", Lines(20000));  // 290 KB
  struct Case {
    const char* what;
    const char* faults;
    std::string reason;
    std::string systemError;  // empty: not compared
  };
  const Case cases[] = {
      {"no answer at all", "/file.zip hang", "无法下载文件", ""},
      {"the headers and then nothing", "/file.zip silent-body", "下载中断", ""},
      {"a byte every 10 ms, below the floor", "/file.zip drip=0.01", "下载中断", "传输过慢：2秒内收到不足1024字节"},
      {"not found", "/file.zip not-found", "服务器上没有这个文件（HTTP 404）", ""},
      {"a server error", "/file.zip status=500", "服务器上没有这个文件（HTTP 500）", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    service.SetFaults(c.faults);
    ScratchDirectory scratch("download-fault");
    Clock::duration elapsed{};
    std::uint64_t growth = 0;
    const OperationResult result = Measured(
        [&] { return DownloadFile(service.Url("file.zip"), scratch / "file.zip", nullptr, std::nullopt, kShortPace); },
        elapsed, growth);

    EXPECT_EQ(result.outcome, OperationOutcome::Failed);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_EQ(result.path, service.Url("file.zip"));
    if (!c.systemError.empty()) {
      EXPECT_EQ(result.systemError, c.systemError);
    }
    EXPECT_TRUE(ReadFixtureFolder(scratch.Path()).empty());
    EXPECT_LT(elapsed, kEndsWithin);
    EXPECT_LT(growth, kGrowthAllowed);
  }
}

// An endless body streams to the disk up to one byte past the limit the check gives, and
// the memory stays a few chunks.
TEST(DownloadFaults, AnEndlessBodyStreamsToTheLimitInLittleMemory) {
  PackageServiceClient service;
  service.Publish("endless.zip", Lines(5000));  // sent again and again
  service.SetFaults("/endless.zip endless");
  ScratchDirectory scratch("download-endless");
  const std::uint64_t limit = 64u << 20;
  Clock::duration elapsed{};
  std::uint64_t growth = 0;
  const OperationResult result = Measured(
      [&] { return DownloadFile(service.Url("endless.zip"), scratch / "endless.zip", nullptr, limit, kShortPace); },
      elapsed, growth);

  EXPECT_TRUE(result.IsDone()) << DescribeResult(result);
  EXPECT_EQ(testing::CheckOfFile(scratch / "endless.zip").size, limit + 1);
  EXPECT_LT(elapsed, 2min);
  EXPECT_LT(growth, kGrowthAllowed);
}

}  // namespace
}  // namespace velkarn
