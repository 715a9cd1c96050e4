#pragma once
// The process's notifications: each front end configures them from its settings
// (NotifyUrl, NotifyFormat; the service at every look, so a changed setting applies);
// from then on Notify queues a message and returns at once, and one worker of the process
// POSTs the messages in order. A message the service doesn't take (no answer, or a status
// other than 2xx) is sent again after growing pauses; when every try failed, the action
// record gets a failed "notify" line naming the service by scheme, host and port only,
// since the address holds its token. An empty address sends nothing.

#include <chrono>
#include <string>
#include <vector>

#include "net/notification_message.h"
#include "operations/operation_result.h"

namespace velkarn {

// The pauses before the second, third and fourth try.
inline const std::vector<std::chrono::milliseconds> kNotifyRetryPauses = {
    std::chrono::seconds(2), std::chrono::seconds(10), std::chrono::seconds(30)};

void ConfigureNotifications(const std::string& url, NotifyFormat format,
                            std::vector<std::chrono::milliseconds> retryPauses = kNotifyRetryPauses);

// Queues the message when notifications are on; never waits for the network.
void Notify(NotificationEvent event);

// Waits until every queued message was sent or given up, at most `limit`; false when
// some were still waiting (a program about to end).
bool FlushNotifications(std::chrono::milliseconds limit);

// Sends one message now with the same tries, for "velkarnctl notify test": done once the
// service took it, failed with the last reason otherwise.
OperationResult SendNotificationNow(const std::string& url, NotifyFormat format, const NotificationEvent& event,
                                    const std::vector<std::chrono::milliseconds>& retryPauses = kNotifyRetryPauses);

}  // namespace velkarn
