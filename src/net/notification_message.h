#pragma once
// What the program tells an outside service when something goes wrong while nobody
// watches (a zone given up, a restart or a schedule's run that failed, a run skipped, MySQL
// that stopped by itself, the zone service started after a boot): the message body in the
// two formats the setting NotifyFormat names, and how the address is shown. The address
// usually holds a token, so only its scheme, host and port are ever shown or recorded.

#include <string>
#include <string_view>

namespace velkarn {

enum class NotifyFormat { Json, Text };

// "text" (any case) is Text; anything else, "json" included, is Json.
NotifyFormat NotifyFormatFrom(std::string_view setting);

struct NotificationEvent {
  std::string event;  // "give-up", "restart-failed", "schedule-failed", "schedule-skipped",
                      // "mysql-stopped", "service-started", "test"
  std::string zone;   // the zone's section; empty when it concerns no one zone
  std::string text;   // what happened, as the operator reads it (GBK)
};

// The body to POST, from texts that are already UTF-8 (the sender converts the event's):
//   Json: {"source":"Velkarn","machine":…,"time":…,"event":…,"zone":…,"text":…}
//   Text: {"msgtype":"text","text":{"content":"【Velkarn <machine>】<time> <text>"}}, which
//         chat robots take.
std::string NotificationBody(NotifyFormat format, const NotificationEvent& event, std::string_view machine,
                             std::string_view time);

// The address without "user:password@": the sender doesn't pass credentials on.
std::string WithoutUserPart(std::string_view url);

// "scheme://host:port/…": the address without its user part, path and query.
std::string ShownNotifyAddress(std::string_view url);

}  // namespace velkarn
