/*
 * Tests build the notification bodies and parse them back as JSON, so the checks compare values
 * rather than key order or escaping. The Json format carries source, machine, time, event, zone
 * and text as separate fields, while the Text format puts one bracketed prefix, the time and the
 * text into text.content. NotifyFormatFrom maps only TEXT to Text and everything else to Json.
 */
#include "net/notification_message.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace velkarn {
namespace {

const NotificationEvent kGiveUp{"give-up", "2", "2\xE5\x8C\xBA \"down\"\r\nagain"};  // "2区 …" in UTF-8

TEST(NotificationMessage, BothFormatsCarryTheEventAsTheirReadersExpect) {
  const auto json = nlohmann::json::parse(NotificationBody(NotifyFormat::Json, kGiveUp, "GAME-PC", "2026-12-16 04:00:07"));
  EXPECT_EQ(json, nlohmann::json::parse(R"({"source":"Velkarn","machine":"GAME-PC","time":"2026-12-16 04:00:07",
      "event":"give-up","zone":"2","text":"2\u533a \"down\"\r\nagain"})"));

  const auto text = nlohmann::json::parse(NotificationBody(NotifyFormat::Text, kGiveUp, "GAME-PC", "2026-12-16 04:00:07"));
  EXPECT_EQ(text, nlohmann::json::parse(R"({"msgtype":"text","text":{"content":
      "\u3010Velkarn GAME-PC\u30112026-12-16 04:00:07 2\u533a \"down\"\r\nagain"}})"));

  // Bytes that are no UTF-8 don't end the message.
  const std::string broken = NotificationBody(NotifyFormat::Json, {"test", "", "a\xFF" "b"}, "PC", "t");
  // The 0xFF byte comes back as U+FFFD, and the b after it survives.
  EXPECT_EQ(nlohmann::json::parse(broken)["text"], "a\xEF\xBF\xBD" "b");
}

TEST(NotificationMessage, TheFormatSettingAndTheShownAddress) {
  EXPECT_EQ(NotifyFormatFrom("TEXT"), NotifyFormat::Text);
  for (const char* json : {"json", "", "markdown"}) EXPECT_EQ(NotifyFormatFrom(json), NotifyFormat::Json) << json;
  // An https address without a port is shown with 443, and its user part, path and query are all
  // replaced by the ellipsis.
  EXPECT_EQ(ShownNotifyAddress("https://user:pw@hooks.example.com/robot/send?access_token=s3cret"),
            "https://hooks.example.com:443/…");
  EXPECT_EQ(ShownNotifyAddress("http://127.0.0.1:9000/hook?key=abc"), "http://127.0.0.1:9000/…");
  // Only an @ before the host marks a user part; an @ in the path or query stays.
  EXPECT_EQ(WithoutUserPart("https://user:pw@hooks.example.com/a@b"), "https://hooks.example.com/a@b");
  EXPECT_EQ(WithoutUserPart("http://127.0.0.1/x?y=@z"), "http://127.0.0.1/x?y=@z");
}

}  // namespace
}  // namespace velkarn
