#pragma once
// The address-echo page: a page that names the caller's public address between two
// markers, "您的本地上网IP是：<h2>" and "</h2>".

#include <string>
#include <string_view>

#include "net/answer_limits.h"

namespace velkarn {

// An echo page is a short HTML page; a longer answer is not read.
inline constexpr AnswerLimits kEchoPageLimits{.maxBytes = 64 * 1024};

// The text between the first opening marker and the next closing one, unchanged (not
// trimmed, not checked as an address); empty when either marker is missing.
std::string AddressFromEchoPage(std::string_view body);

// Asks the echo page at `echoUrl` (a plain GET) for the machine's public address: what the
// page names, trimmed, when that is a dotted-quad IPv4 address (DottedQuadAddress); empty
// when the page can't be reached, doesn't arrive whole within kEchoPageLimits, or names
// nothing else. Blocks until the request ends.
std::string DetectExternalAddress(const std::string& echoUrl);

}  // namespace velkarn
