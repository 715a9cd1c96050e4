#include "net/notifier.h"

#include <condition_variable>
#include <ctime>
#include <deque>
#include <mutex>
#include <thread>

#include "net/url_parts.h"
#include "operations/action_record_file.h"
#include "platform/http_client.h"
#include "platform/machine.h"
#include "platform/wide_text.h"

namespace velkarn {
namespace {

// A notification service that doesn't answer within this long counts as not reached.
constexpr std::chrono::seconds kSendDeadline{15};

std::string LocalTimeText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_s(&local, &now);
  char text[24];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// The status of the answer's first line, "HTTP/1.1 200 OK"; 0 without one.
int StatusOf(const std::string& rawHeaders) {
  const std::size_t blank = rawHeaders.find(' ');
  if (blank == std::string::npos) return 0;
  return std::atoi(rawHeaders.c_str() + blank + 1);
}

// One POST; empty when the service took it, otherwise why not.
std::string PostOnce(const std::string& url, const std::string& body) {
  const std::string address = WithoutUserPart(url);
  const UrlParts parts = SplitUrl(address);
  platform::HttpClientRequest request;
  request.userAgent = "Velkarn";
  request.host = parts.host;
  request.port = parts.port;
  request.method = "POST";
  request.path = parts.path;
  request.headers = "Content-Type: application/json; charset=utf-8";
  request.sendsBody = true;
  request.body = body;
  request.secure = IsSecureUrl(address);
  request.platformCookies = false;
  request.deadline = kSendDeadline;
  request.bodyLimit = 64 * 1024;
  const std::optional<platform::HttpClientResponse> response = platform::SendHttpRequest(request);
  if (!response || response->rawHeaders.empty()) return "没有应答";
  const int status = StatusOf(response->rawHeaders);
  if (status < 200 || status > 299) return "HTTP " + std::to_string(status);
  return {};
}

struct Delivery {
  std::string url;
  NotifyFormat format = NotifyFormat::Json;
  std::vector<std::chrono::milliseconds> pauses;
  NotificationEvent event;
};

class Sender {
 public:
  ~Sender() {
    {
      std::lock_guard lock(mutex_);
      ending_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
  }

  void Configure(std::string url, NotifyFormat format, std::vector<std::chrono::milliseconds> pauses) {
    std::lock_guard lock(mutex_);
    url_ = std::move(url);
    format_ = format;
    pauses_ = std::move(pauses);
  }

  void Queue(NotificationEvent event) {
    std::lock_guard lock(mutex_);
    if (url_.empty()) return;
    queue_.push_back({url_, format_, pauses_, std::move(event)});
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    changed_.notify_all();
  }

  bool Flush(std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return queue_.empty() && !sending_; });
  }

  // The tries of one message; the pauses between them end early when the process ends.
  std::string Deliver(const Delivery& delivery) {
    const std::string body = NotificationBody(
        delivery.format,
        {delivery.event.event, platform::GbkToUtf8Lossy(delivery.event.zone),
         platform::GbkToUtf8Lossy(delivery.event.text)},
        platform::GbkToUtf8Lossy(platform::ThisComputerName()), LocalTimeText());
    std::string why = PostOnce(delivery.url, body);
    for (std::size_t pause = 0; !why.empty() && pause < delivery.pauses.size(); ++pause) {
      std::unique_lock lock(mutex_);
      if (changed_.wait_for(lock, delivery.pauses[pause], [this] { return ending_; })) break;
      lock.unlock();
      why = PostOnce(delivery.url, body);
    }
    return why;
  }

 private:
  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return ending_ || !queue_.empty(); });
      if (ending_) return;
      Delivery delivery = std::move(queue_.front());
      queue_.pop_front();
      sending_ = true;
      lock.unlock();
      const std::string why = Deliver(delivery);
      if (!why.empty()) {
        RecordAction(RecordedActionKind::Notify, delivery.event.zone,
                     OperationResult::Failed("通知未能发送到" + ShownNotifyAddress(delivery.url) + "（" +
                                                 std::to_string(delivery.pauses.size() + 1) + "次）：" + why,
                                             "", ""));
      }
      lock.lock();
      sending_ = false;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::string url_;
  NotifyFormat format_ = NotifyFormat::Json;
  std::vector<std::chrono::milliseconds> pauses_ = kNotifyRetryPauses;
  std::deque<Delivery> queue_;
  bool sending_ = false;
  bool ending_ = false;
  std::thread worker_;
};

Sender& TheSender() {
  static Sender sender;
  return sender;
}

}  // namespace

void ConfigureNotifications(const std::string& url, NotifyFormat format,
                            std::vector<std::chrono::milliseconds> retryPauses) {
  TheSender().Configure(url, format, std::move(retryPauses));
}

void Notify(NotificationEvent event) { TheSender().Queue(std::move(event)); }

bool FlushNotifications(std::chrono::milliseconds limit) { return TheSender().Flush(limit); }

OperationResult SendNotificationNow(const std::string& url, NotifyFormat format, const NotificationEvent& event,
                                    const std::vector<std::chrono::milliseconds>& retryPauses) {
  if (url.empty()) return OperationResult::Refused("没有设置通知地址NotifyUrl");
  const std::string why = TheSender().Deliver({url, format, retryPauses, event});
  if (why.empty()) return OperationResult::Done();
  return OperationResult::Failed("通知未能发送到" + ShownNotifyAddress(url) + "（" +
                                     std::to_string(retryPauses.size() + 1) + "次）：" + why,
                                 "", "");
}

}  // namespace velkarn
