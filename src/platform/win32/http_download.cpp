#include "platform/http_download.h"

#include "platform/wide_text.h"
#include "platform/win32/win32_headers.h"

#include <wininet.h>

namespace velkarn::platform {
namespace {

struct InternetCloser {
  void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using UniqueInternet = std::unique_ptr<void, InternetCloser>;

class WinInetDownload final : public HttpDownload {
 public:
  WinInetDownload(UniqueInternet session, UniqueInternet request, std::int64_t length)
      : session_(std::move(session)), request_(std::move(request)), length_(length) {}

  std::int64_t ContentLength() const override { return length_; }

  std::optional<std::size_t> Read(std::span<char> buffer) override {
    DWORD got = 0;
    if (!InternetReadFile(request_.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got)) {
      return std::nullopt;
    }
    return got;
  }

 private:
  UniqueInternet session_;
  UniqueInternet request_;
  std::int64_t length_;
};

std::int64_t ResponseContentLength(HINTERNET request) {
  wchar_t text[32] = {};
  DWORD size = sizeof text;
  if (!HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr)) return 0;
  return _wtoi64(text);
}

}  // namespace

bool ConnectedThroughProxy() {
  DWORD flags = 0;
  InternetGetConnectedState(&flags, 0);
  return (flags & INTERNET_CONNECTION_PROXY) != 0;
}

std::unique_ptr<HttpDownload> StartHttpDownload(const HttpDownloadArgs& args) {
  const DWORD access = args.detectProxy ? INTERNET_OPEN_TYPE_PRECONFIG
                                        : INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY;
  UniqueInternet session(InternetOpenW(ToWideText(args.agent).c_str(), access, nullptr, nullptr, 0));
  if (!session) return nullptr;
  const std::wstring headers = ToWideText(args.headers);
  UniqueInternet request(InternetOpenUrlW(
      session.get(), ToWideText(args.address).c_str(), headers.c_str(), static_cast<DWORD>(headers.size()),
      INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE, 0));
  if (!request) return nullptr;
  const std::int64_t length = ResponseContentLength(request.get());
  return std::make_unique<WinInetDownload>(std::move(session), std::move(request), length);
}

std::uint64_t SystemUptimeMs() { return GetTickCount64(); }

}  // namespace velkarn::platform
