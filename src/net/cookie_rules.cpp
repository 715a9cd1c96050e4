/*
 * Parses and merges cookie texts made of name=value items joined by "; ". Splitting goes through
 * FindGbk, and the merge compares items by name.
 */
#include "net/cookie_rules.h"

#include <algorithm>
#include <vector>

#include "util/gbk_text.h"
#include "util/text_rules.h"

namespace velkarn {
namespace {

constexpr std::string_view kItemSeparator = "; ";

// The pieces of `text` between the separators; empty pieces are no items.
std::vector<std::string> SplitAt(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = FindGbk(text, separator, start, false);
    if (end == std::string_view::npos) end = text.size();
    // Empty pieces are skipped, so "a=1; ; b=2" gives a=1 and b=2. The loop ends once start moves
    // past the end of the text.
    if (end > start) pieces.emplace_back(text.substr(start, end - start));
    start = end + separator.size();
  }
  return pieces;
}

// Trimmed, and a final ";" followed by a blank so that it splits off its item.
std::string PrepareForSplit(std::string_view cookies) {
  std::string prepared(TrimBlanks(cookies));
  // For example, "a=1; b=2;" becomes "a=1; b=2; ", which splits into a=1 and b=2 with the final
  // ";" gone.
  if (!prepared.empty() && prepared.back() == ';') prepared += ' ';
  return prepared;
}

std::string_view CookieName(std::string_view item) {
  const std::size_t equals = FindGbk(item, "=", 0, false);
  // An item without "=" is its own name.
  return equals == std::string_view::npos ? item : TrimBlanks(item.substr(0, equals));
}

}  // namespace

std::string CollectReceivedCookies(std::string_view responseHeaders) {
  constexpr std::string_view kName = "set-cookie:";
  std::vector<std::string> cookies;
  for (const auto& line : SplitAt(responseHeaders, "\r\n")) {
    // Only the start of the line is compared, ignoring case; substr shortens the slice for lines
    // shorter than the prefix.
    if (!EqualsIgnoringAsciiCase(std::string_view(line).substr(0, kName.size()), kName)) continue;
    const std::size_t semicolon = FindGbk(line, ";", kName.size(), false);
    if (semicolon == std::string::npos) continue;
    // For example, "Set-Cookie: sid=abc; Path=/" gives sid=abc.
    const std::string_view cookie =
        TrimBlanks(std::string_view(line).substr(kName.size(), semicolon - kName.size()));
    if (!cookie.empty()) cookies.emplace_back(cookie);
  }
  return JoinTexts(cookies, kItemSeparator);
}

std::string MergeCookies(std::string_view sent, std::string_view received) {
  std::vector<std::string> merged = SplitAt(PrepareForSplit(received), kItemSeparator);
  for (auto& item : SplitAt(PrepareForSplit(sent), kItemSeparator)) {
    const std::string_view name = CookieName(item);
    // The name test runs against merged as it grows, so of two sent items with one name only the
    // first is added. Sent "a=1; b=2" and received "a=9; c=deleted" give a=9; c=deleted; b=2, and
    // a=9; b=2 after the drop below.
    const bool known = std::any_of(merged.begin(), merged.end(),
                                   [&](const std::string& kept) { return CookieName(kept) == name; });
    if (!known) merged.push_back(std::move(item));
  }
  std::erase_if(merged, [](const std::string& item) { return item.ends_with("=deleted"); });

  std::vector<std::string> distinct;
  for (auto& item : merged) {
    if (std::find(distinct.begin(), distinct.end(), item) == distinct.end()) {
      distinct.push_back(std::move(item));
    }
  }
  return JoinTexts(distinct, kItemSeparator);
}

}  // namespace velkarn
