#pragma once
// Cookies carried by hand: the cookies a response sets, and the merge of the cookies a
// request sent with those it received. Cookie texts are name=value items joined by "; ".

#include <string>
#include <string_view>

namespace velkarn {

// The name=value part of every "Set-Cookie:" line (any letter case) of a raw response
// header block, in order, joined by "; ". A line whose cookie has no ";" after it
// gives nothing.
std::string CollectReceivedCookies(std::string_view responseHeaders);

// The received items in order, then each sent item whose name none of them has; items
// that end in "=deleted" are dropped, and of identical items only the first stays.
std::string MergeCookies(std::string_view sent, std::string_view received);

}  // namespace velkarn
