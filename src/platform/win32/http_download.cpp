/*
 * Opens a GET over WinINet for an http or https address and returns an object that reads the
 * response body. StartHttpDownload splits the address, then opens the session, connection and
 * request handles in that order. It sets the timeouts on the request and sends it, then reads the
 * status and Content-Length once and passes them with all three handles to WinInetDownload. Each
 * handle is closed by its unique_ptr, so an early return closes whatever was opened so far. After
 * that, each Read asks the request handle how much has arrived before reading it.
 */
#include "platform/http_download.h"

#include <algorithm>

#include "platform/wide_text.h"
#include "platform/win32/internet_timeouts.h"
#include "platform/win32/win32_headers.h"

#include <wininet.h>

namespace velkarn::platform {
namespace {

struct InternetCloser {
  void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using UniqueInternet = std::unique_ptr<void, InternetCloser>;

// Owns all three handles for as long as the body is read; the length and status never change after
// construction.
class WinInetDownload final : public HttpDownload {
 public:
  WinInetDownload(UniqueInternet session, UniqueInternet connection, UniqueInternet request,
                  std::int64_t length, int status)
      : session_(std::move(session)),
        connection_(std::move(connection)),
        request_(std::move(request)),
        length_(length),
        status_(status) {}

  // Is 0 when the response had no Content-Length or its text wasn't a number.
  std::int64_t ContentLength() const override { return length_; }
  int StatusCode() const override { return status_; }

  // A synchronous read waits until it fills its whole buffer; asking first what has
  // arrived keeps a trickling server from holding one read for hours.
  std::optional<std::size_t> Read(std::span<char> buffer) override {
    DWORD available = 0;
    if (!InternetQueryDataAvailable(request_.get(), &available, 0, 0)) return std::nullopt;
    // Returns 0 without calling InternetReadFile when the query reports nothing waiting.
    if (available == 0) return 0;
    DWORD got = 0;
    // Takes the smaller of the span and what has arrived: a 4096-byte span with 10000 bytes
    // waiting reads 4096.
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), available));
    if (!InternetReadFile(request_.get(), buffer.data(), want, &got)) return std::nullopt;
    return got;
  }

 private:
  // Declared in this order so that destruction runs in reverse: the request closes first and the
  // session last.
  UniqueInternet session_;
  UniqueInternet connection_;
  UniqueInternet request_;
  std::int64_t length_;
  int status_;
};

std::int64_t ResponseContentLength(HINTERNET request) {
  wchar_t text[32] = {};
  // The size is in bytes: 64 for 32 wide characters.
  DWORD size = sizeof text;
  if (!HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr)) return 0;
  return _wtoi64(text);
}

int ResponseStatusCode(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  // HTTP_QUERY_FLAG_NUMBER returns the status as a DWORD rather than as text; 0 stands for a
  // failed query.
  if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size,
                      nullptr)) {
    return 0;
  }
  return static_cast<int>(status);
}

struct AddressParts {
  bool secure = false;
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring path;  // with the query
};

std::optional<AddressParts> CrackAddress(const std::wstring& address) {
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof parts;
  // A nonzero length with a null pointer makes InternetCrackUrl point into `address` rather than
  // copy, so the parts are copied out below while `address` still lives.
  parts.dwHostNameLength = 1;
  parts.dwUrlPathLength = 1;
  parts.dwExtraInfoLength = 1;
  if (!InternetCrackUrlW(address.c_str(), static_cast<DWORD>(address.size()), 0, &parts)) {
    return std::nullopt;
  }
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) {
    // Other schemes crack without an error, so one is set here to give this failure a last error
    // too.
    SetLastError(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    return std::nullopt;
  }
  AddressParts cracked;
  cracked.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  cracked.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  cracked.port = parts.nPort;
  cracked.path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  cracked.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (cracked.path.empty()) cracked.path = L"/";
  return cracked;
}

}  // namespace

bool ConnectedThroughProxy() {
  DWORD flags = 0;
  // The call's result is ignored; if it fails, flags stays 0 and the answer is false.
  InternetGetConnectedState(&flags, 0);
  return (flags & INTERNET_CONNECTION_PROXY) != 0;
}

std::unique_ptr<HttpDownload> StartHttpDownload(const HttpDownloadArgs& args) {
  const auto address = CrackAddress(ToWideText(args.address));
  if (!address) return nullptr;
  const DWORD access = args.detectProxy ? INTERNET_OPEN_TYPE_PRECONFIG
                                        : INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY;
  UniqueInternet session(InternetOpenW(ToWideText(args.agent).c_str(), access, nullptr, nullptr, 0));
  if (!session) return nullptr;
  // InternetCrackUrl fills in the scheme's default port when the address gives none, for example
  // 443 for https.
  UniqueInternet connection(InternetConnectW(session.get(), address->host.c_str(), address->port,
                                             nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (!connection) return nullptr;
  // The cache neither answers nor stores the download. A plain http address is not followed onto
  // https by a redirect.
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE;
  flags |= address->secure ? INTERNET_FLAG_SECURE : INTERNET_FLAG_IGNORE_REDIRECT_TO_HTTPS;
  UniqueInternet request(HttpOpenRequestW(connection.get(), L"GET", address->path.c_str(), L"HTTP/1.1",
                                          nullptr, nullptr, flags, 0));
  if (!request) return nullptr;
  // Opened piece by piece rather than with InternetOpenUrl, so that the timeouts reach the
  // request before it is sent.
  win32::SetRequestTimeouts(request.get(), args.timeouts);
  const std::wstring headers = ToWideText(args.headers);
  if (!HttpSendRequestW(request.get(), headers.c_str(), static_cast<DWORD>(headers.size()), nullptr, 0)) {
    return nullptr;
  }
  // Read once, after sending has brought in the response headers, and never refreshed.
  const std::int64_t length = ResponseContentLength(request.get());
  const int status = ResponseStatusCode(request.get());
  return std::make_unique<WinInetDownload>(std::move(session), std::move(connection), std::move(request),
                                           length, status);
}

std::uint64_t SystemUptimeMs() { return GetTickCount64(); }

}  // namespace velkarn::platform
