/*
 * Pulls the caller's address out of the echo page by its markers.
 */
#include "net/echo_page.h"

#include "util/text_rules.h"

namespace velkarn {

std::string AddressFromEchoPage(std::string_view body) {
  return TextBetween(body, "您的本地上网IP是：<h2>", "</h2>");
}

}  // namespace velkarn
