/*
 * Chains the echo page's fetch, the marker extraction and the dotted-quad check; any failure ends
 * in an empty string.
 */
#include "net/echo_page.h"
#include "net/http_request.h"
#include "net/ipv4_address.h"

namespace velkarn {

std::string DetectExternalAddress(const std::string& echoUrl) {
  return DottedQuadAddress(AddressFromEchoPage(HttpGetSmallAnswer(echoUrl, kEchoPageLimits))).value_or("");
}

}  // namespace velkarn
