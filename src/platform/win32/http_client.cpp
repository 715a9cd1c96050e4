#include "platform/http_client.h"

#include <algorithm>
#include <memory>
#include <type_traits>

#include "platform/wide_text.h"
#include "platform/win32/win32_headers.h"

#include <wininet.h>

namespace velkarn::platform {
namespace {

constexpr std::size_t kBodyPieceBytes = 1048576;
constexpr DWORD kReadBytes = 1024;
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

std::string ReadBody(HINTERNET requestHandle) {
  std::string body;
  char buffer[kReadBytes];
  DWORD read = 0;
  while (InternetReadFile(requestHandle, buffer, kReadBytes, &read) && read > 0) {
    body.append(buffer, read);
  }
  return body;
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

}  // namespace

std::optional<HttpClientResponse> SendHttpRequest(const HttpClientRequest& request) {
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
  response.body = ReadBody(requestHandle.get());
  response.rawHeaders = RawHeaders(requestHandle.get());
  return response;
}

}  // namespace velkarn::platform
