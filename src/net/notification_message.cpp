#include "net/notification_message.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "net/url_parts.h"

namespace velkarn {

NotifyFormat NotifyFormatFrom(std::string_view setting) {
  std::string lower(setting);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower == "text" ? NotifyFormat::Text : NotifyFormat::Json;
}

std::string NotificationBody(NotifyFormat format, const NotificationEvent& event, std::string_view machine,
                             std::string_view time) {
  using Json = nlohmann::ordered_json;
  // Bytes that are no UTF-8 become U+FFFD rather than ending the message.
  constexpr auto kReplace = Json::error_handler_t::replace;
  if (format == NotifyFormat::Text) {
    // The brackets as UTF-8: string literals of this program are GBK.
    const std::u8string_view open = u8"【", close = u8"】";
    const std::string content = std::string(open.begin(), open.end()) + "Velkarn " + std::string(machine) +
                                std::string(close.begin(), close.end()) + std::string(time) + " " + event.text;
    return Json{{"msgtype", "text"}, {"text", {{"content", content}}}}.dump(-1, ' ', false, kReplace);
  }
  return Json{{"source", "Velkarn"}, {"machine", machine}, {"time", time},
              {"event", event.event},  {"zone", event.zone},  {"text", event.text}}
      .dump(-1, ' ', false, kReplace);
}

std::string WithoutUserPart(std::string_view url) {
  const std::size_t scheme = url.find("://");
  const std::size_t authority = scheme == std::string_view::npos ? 0 : scheme + 3;
  const std::size_t end = std::min(url.find_first_of("/?#", authority), url.size());
  const std::size_t at = url.substr(0, end).rfind('@');
  if (at == std::string_view::npos || at < authority) return std::string(url);
  return std::string(url.substr(0, authority)) + std::string(url.substr(at + 1));
}

std::string ShownNotifyAddress(std::string_view url) {
  const std::string address = WithoutUserPart(url);
  const UrlParts parts = SplitUrl(address);
  return std::string(IsSecureUrl(url) ? "https" : "http") + "://" + parts.host + ":" + std::to_string(parts.port) +
         "/…";
}

}  // namespace velkarn
