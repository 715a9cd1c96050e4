// Notifications against a recording HTTP service on 127.0.0.1: one message per event in
// each format, the tries of a service that refuses, one that is never reached, and the
// record of a message given up, which never holds the address's path or query.

#include "net/notifier.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "process/mysql_stop_watch.h"
#include "support/action_record_fixture.h"
#include "support/recording_http_service.h"
#include "support/scratch_directory.h"

namespace velkarn {
namespace {

using std::chrono::milliseconds;
using testing::RecordingHttpService;

// Each test ends by waiting up to 5 s for queued messages and then setting an empty address, so no
// queued message or address is carried into the next test.
class NotifierTest : public ::testing::Test {
 protected:
  ~NotifierTest() override {
    FlushNotifications(milliseconds(5000));
    ConfigureNotifications("", NotifyFormat::Json);
  }
  testing::ScratchDirectory scratch_{"notifier"};
  testing::ActionRecordFixture record_{scratch_.Path(), "service"};
};

// The zone's text as the program holds it (GBK) and as the message carries it (UTF-8).
const char kGbkText[] = "2区多次重启后已放弃";
const char kUtf8Text[] = "2\xE5\x8C\xBA\xE5\xA4\x9A\xE6\xAC\xA1\xE9\x87\x8D\xE5\x90\xAF\xE5\x90\x8E\xE5\xB7\xB2\xE6\x94\xBE\xE5\xBC\x83";

// Each configuration is followed by one Notify, and the flush waits until both have been handled,
// so the service sees the Json message first and the Text one second.
TEST_F(NotifierTest, AnEventArrivesOnceInEachFormat) {
  RecordingHttpService service;
  ConfigureNotifications(service.Url("/hook?access_token=t0k"), NotifyFormat::Json);
  Notify({"give-up", "2", kGbkText});
  ConfigureNotifications(service.Url("/robot/send?access_token=t0k"), NotifyFormat::Text);
  Notify({"give-up", "2", kGbkText});
  ASSERT_TRUE(FlushNotifications(milliseconds(20000)));

  const std::vector<testing::ReceivedRequest> requests = service.WaitFor(2, 5000);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].requestLine, "POST /hook?access_token=t0k HTTP/1.1");
  EXPECT_NE(requests[0].headers.find("Content-Type: application/json; charset=utf-8"), std::string::npos)
      << requests[0].headers;
  const auto json = nlohmann::json::parse(requests[0].body);
  EXPECT_EQ(json["source"], "Velkarn");
  EXPECT_EQ(json["event"], "give-up");
  EXPECT_EQ(json["zone"], "2");
  EXPECT_EQ(json["text"], kUtf8Text);
  // The time field is 19 characters long, the length of a YYYY-MM-DD HH:MM:SS stamp.
  EXPECT_EQ(json["time"].get<std::string>().size(), 19u);

  EXPECT_EQ(requests[1].requestLine, "POST /robot/send?access_token=t0k HTTP/1.1");
  const auto text = nlohmann::json::parse(requests[1].body);
  EXPECT_EQ(text["msgtype"], "text");
  const std::string content = text["text"]["content"];
  EXPECT_TRUE(content.starts_with("\xE3\x80\x90Velkarn ")) << content;
  EXPECT_TRUE(content.ends_with(kUtf8Text)) << content;
  EXPECT_TRUE(record_.Actions().empty()) << "a message the service took is not recorded";
}

TEST_F(NotifierTest, AServiceThatRefusesTwiceGetsTheMessageOnTheThirdTry) {
  // The service answers 500, 503 and then 200, so the first two tries fail and the third is taken.
  RecordingHttpService service({500, 503, 200});
  ConfigureNotifications(service.Url("/hook"), NotifyFormat::Json, {milliseconds(50), milliseconds(100), milliseconds(100)});
  Notify({"schedule-failed", "", "计划任务1失败"});
  ASSERT_TRUE(FlushNotifications(milliseconds(20000)));
  const std::vector<testing::ReceivedRequest> requests = service.WaitFor(3, 5000);
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].body, requests[2].body);
  // Waiting for a fourth request still yields three after 500 ms.
  EXPECT_EQ(service.WaitFor(4, 500).size(), 3u) << "taken, the message is not sent again";
  EXPECT_TRUE(record_.Actions().empty());
}

TEST_F(NotifierTest, AServiceNeverReachedCostsTheCallerNothingAndIsRecordedWithoutItsToken) {
  std::string closedUrl;
  {
    // The service is destroyed at the end of this block, so its address points at a port no longer
    // served.
    RecordingHttpService gone;
    closedUrl = gone.Url("/hook?access_token=s3cret");
  }
  // Two delays mean three tries in all, the count the recorded reason shows.
  ConfigureNotifications(closedUrl, NotifyFormat::Json, {milliseconds(300), milliseconds(300)});
  Notify({"mysql-stopped", "", "MySQL已停止"});
  // Notify has returned while the tries are still going on.
  EXPECT_TRUE(record_.Actions().empty());
  ASSERT_TRUE(FlushNotifications(milliseconds(60000)));
  EXPECT_EQ(record_.Actions(), (std::vector<std::string>{" notify failed"}));
  const std::string reason = record_.Entries().at(0).reason;
  const std::string port = closedUrl.substr(17, closedUrl.find('/', 17) - 17);
  EXPECT_EQ(reason, "通知未能发送到http://127.0.0.1:" + port + "/…（3次）：没有应答");
  EXPECT_EQ(record_.FileBytes().find("s3cret"), std::string::npos);
}

TEST_F(NotifierTest, TheTestMessageIsSentAtOnceWithTheSameTries) {
  // One delay gives two tries, both answered 404, and the reason shows the address in its
  // shortened form.
  RecordingHttpService service({404});
  const OperationResult refusedByService =
      SendNotificationNow(service.Url("/x?key=k"), NotifyFormat::Text, {"test", "", "测试"}, {milliseconds(10)});
  EXPECT_EQ(refusedByService.outcome, OperationOutcome::Failed);
  EXPECT_EQ(refusedByService.reason, "通知未能发送到" + ShownNotifyAddress(service.Url("/")) + "（2次）：HTTP 404");
  EXPECT_EQ(service.WaitFor(2, 5000).size(), 2u);

  RecordingHttpService taking;
  EXPECT_TRUE(SendNotificationNow(taking.Url("/"), NotifyFormat::Json, {"test", "", "测试"}).IsDone());
  // An empty address is refused without any try.
  EXPECT_EQ(SendNotificationNow("", NotifyFormat::Json, {"test", "", "测试"}).outcome, OperationOutcome::Refused);
}

// Only a stop entry counts: a start time at or before the stop entry's own time finds it, one a
// second later does not, the console's start entry does not count as a stop, and no entries give
// false.
TEST(MySqlStopWatch, AStopIsExpectedOnlyWhenAFrontEndRecordedOneSinceMySqlWasSeenRunning) {
  const std::vector<ActionEntry> entries = {
      {"2026-12-16T04:00:03", "service", "", "mysql-stop", "done", ""},
      {"2026-12-16T04:05:00", "console", "", "mysql-start", "done", ""},
  };
  EXPECT_TRUE(MySqlStopRecordedSince(entries, "2026-12-16T04:00:00"));
  EXPECT_TRUE(MySqlStopRecordedSince(entries, "2026-12-16T04:00:03"));
  EXPECT_FALSE(MySqlStopRecordedSince(entries, "2026-12-16T04:00:04"));
  EXPECT_FALSE(MySqlStopRecordedSince({}, "2026-12-16T04:00:00"));
}

}  // namespace
}  // namespace velkarn
