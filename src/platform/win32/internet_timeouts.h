#pragma once
// The timeouts of one WinINet request. They are set on the request handle before it is
// sent: Wine 8 takes no receive timeout from the session handle, nor one set after sending.

#include "platform/http_timeouts.h"
#include "platform/win32/win32_headers.h"

#include <wininet.h>

namespace velkarn::platform::win32 {

inline void SetRequestTimeouts(HINTERNET request, const HttpTimeouts& timeouts) {
  const auto set = [&](DWORD option, std::chrono::milliseconds value) {
    DWORD ms = static_cast<DWORD>(value.count());
    InternetSetOptionW(request, option, &ms, sizeof ms);
  };
  set(INTERNET_OPTION_CONNECT_TIMEOUT, timeouts.connect);
  set(INTERNET_OPTION_SEND_TIMEOUT, timeouts.silence);
  set(INTERNET_OPTION_RECEIVE_TIMEOUT, timeouts.silence);
}

}  // namespace velkarn::platform::win32
