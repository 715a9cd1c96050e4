#include "platform/http_client.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>

#include "platform/wide_text.h"
#include "platform/win32/internet_timeouts.h"
#include "platform/win32/win32_headers.h"

#include <wininet.h>

namespace velkarn::platform {
namespace {

constexpr std::size_t kBodyPieceBytes = 1048576;
constexpr DWORD kReadBytes = 8192;
// The raw header block is handed out only when it fits this many bytes with its
// terminating zero.
constexpr std::size_t kRawHeaderBufferBytes = 5000;

struct InternetHandleCloser {
  void operator()(HINTERNET handle) const noexcept { InternetCloseHandle(handle); }
};
using UniqueInternetHandle =
    std::unique_ptr<std::remove_pointer_t<HINTERNET>, InternetHandleCloser>;

DWORD RequestFlags(const HttpClientRequest& request) {
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NEED_FILE;
  if (!request.platformCookies) flags |= INTERNET_FLAG_NO_COOKIES;
  if (!request.followRedirects) flags |= INTERNET_FLAG_NO_AUTO_REDIRECT;
  flags |= request.secure ? INTERNET_FLAG_SECURE : INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  return flags;
}

// Starts the request with the body's total length and writes the body in pieces; a
// request that can't be started writes nothing.
bool SendWithBody(HINTERNET requestHandle, const std::wstring& headers, const std::string& body) {
  INTERNET_BUFFERSW buffers{};
  buffers.dwStructSize = sizeof(buffers);
  buffers.lpcszHeader = headers.empty() ? nullptr : headers.c_str();
  buffers.dwHeadersLength = static_cast<DWORD>(headers.size());
  buffers.dwBufferTotal = static_cast<DWORD>(body.size());
  if (!HttpSendRequestExW(requestHandle, &buffers, nullptr, 0, 0)) return false;
  for (std::size_t offset = 0; offset < body.size();) {
    const DWORD piece = static_cast<DWORD>(std::min(kBodyPieceBytes, body.size() - offset));
    DWORD written = 0;
    if (!InternetWriteFile(requestHandle, body.data() + offset, piece, &written) || written == 0) {
      break;
    }
    offset += written;
  }
  return HttpEndRequestW(requestHandle, nullptr, 0, 0) != FALSE;
}

using Clock = std::chrono::steady_clock;

std::optional<std::uint64_t> ContentLength(HINTERNET requestHandle) {
  wchar_t text[32] = {};
  DWORD size = sizeof text;
  if (!HttpQueryInfoW(requestHandle, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr)) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(_wtoi64(text));
}

// Reads only what has arrived: a synchronous read waits to fill its whole buffer, so a
// trickling server would hold it for as long as it trickles and the deadline would never
// be looked at.
void ReadBody(HINTERNET requestHandle, const HttpClientRequest& request,
              std::optional<Clock::time_point> deadline, HttpClientResponse& response) {
  char buffer[kReadBytes];
  for (;;) {
    if (deadline && Clock::now() >= *deadline) return;
    DWORD available = 0;
    if (!InternetQueryDataAvailable(requestHandle, &available, 0, 0)) return;
    DWORD read = 0;
    if (available > 0 &&
        !InternetReadFile(requestHandle, buffer, std::min<DWORD>(available, kReadBytes), &read)) {
      return;
    }
    if (read == 0) {
      // A connection closed early reads like the end: the announced length tells them apart.
      const auto announced = ContentLength(requestHandle);
      response.whole = !announced || *announced == response.body.size();
      return;
    }
    if (request.bodyLimit > 0 && response.body.size() + read > request.bodyLimit) {
      response.body.clear();
      return;
    }
    response.body.append(buffer, read);
  }
}

std::string RawHeaders(HINTERNET requestHandle) {
  std::wstring buffer(kRawHeaderBufferBytes, L'\0');
  DWORD size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
  if (!HttpQueryInfoW(requestHandle, HTTP_QUERY_RAW_HEADERS_CRLF, buffer.data(), &size, nullptr)) {
    return {};
  }
  std::string headers = FromWideText(std::wstring_view(buffer.data(), size / sizeof(wchar_t)));
  return headers.size() < kRawHeaderBufferBytes ? headers : std::string();
}

std::optional<HttpClientResponse> Exchange(const HttpClientRequest& request,
                                           std::optional<Clock::time_point> deadline) {
  const std::wstring agent = ToWideText(request.userAgent);
  const std::wstring proxy = ToWideText(request.proxy);
  UniqueInternetHandle internet(InternetOpenW(
      agent.c_str(), proxy.empty() ? INTERNET_OPEN_TYPE_DIRECT : INTERNET_OPEN_TYPE_PROXY,
      proxy.empty() ? nullptr : proxy.c_str(), proxy.empty() ? nullptr : L"", 0));
  if (!internet) return std::nullopt;

  UniqueInternetHandle connection(InternetConnectW(
      internet.get(), ToWideText(request.host).c_str(), static_cast<INTERNET_PORT>(request.port),
      L"", L"", INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return std::nullopt;

  UniqueInternetHandle requestHandle(HttpOpenRequestW(
      connection.get(), ToWideText(request.method).c_str(), ToWideText(request.path).c_str(),
      L"HTTP/1.1", nullptr, nullptr, RequestFlags(request), 0));
  if (!requestHandle) return std::nullopt;
  win32::SetRequestTimeouts(requestHandle.get(), request.timeouts);

  const std::wstring headers = ToWideText(request.headers);
  const bool sent =
      request.sendsBody
          ? SendWithBody(requestHandle.get(), headers, request.body)
          : HttpSendRequestW(requestHandle.get(), headers.empty() ? nullptr : headers.c_str(),
                             static_cast<DWORD>(headers.size()), nullptr, 0) != FALSE;
  // A request that went nowhere (refused, no TLS, a certificate that doesn't verify) has
  // no response to read.
  HttpClientResponse response;
  if (!sent) return response;
  ReadBody(requestHandle.get(), request, deadline, response);
  response.rawHeaders = RawHeaders(requestHandle.get());
  return response;
}

// An exchange on a worker thread that the caller stops waiting for at the deadline.
// Closing the handles would not end a read that waits under Wine 8, so a worker left
// behind ends by itself: at its own look at the deadline, or after one silence timeout.
struct PendingExchange {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::optional<HttpClientResponse> response;
};

std::optional<HttpClientResponse> ExchangeBy(const HttpClientRequest& request,
                                             Clock::time_point deadline) {
  auto pending = std::make_shared<PendingExchange>();
  try {
    std::thread([pending, request, deadline] {
      auto response = Exchange(request, deadline);
      const std::lock_guard lock(pending->mutex);
      pending->response = std::move(response);
      pending->done = true;
      pending->ended.notify_all();
    }).detach();
  } catch (const std::system_error&) {
    return std::nullopt;
  }
  std::unique_lock lock(pending->mutex);
  if (!pending->ended.wait_until(lock, deadline, [&] { return pending->done; })) {
    return HttpClientResponse{};
  }
  return std::move(pending->response);
}

}  // namespace

std::optional<HttpClientResponse> SendHttpRequest(const HttpClientRequest& request) {
  if (request.deadline.count() <= 0) return Exchange(request, std::nullopt);
  return ExchangeBy(request, Clock::now() + request.deadline);
}

}  // namespace velkarn::platform
