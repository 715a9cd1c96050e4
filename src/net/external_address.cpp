#include "net/echo_page.h"
#include "net/http_request.h"

namespace velkarn {

std::string DetectExternalAddress(const std::string& echoUrl) {
  return AddressFromEchoPage(HttpRequest(echoUrl));
}

}  // namespace velkarn
