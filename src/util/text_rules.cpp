/*
 * Text helpers over GBK bytes: cutting between markers, reading a leading integer made of ASCII or
 * full-width digits, and joining. TextBetween expands the quote marker in both markers before
 * searching; TextToNumber skips blanks, takes one sign and adds up the digits DigitAt finds,
 * saturating at the int limits.
 */
#include "util/text_rules.h"

#include <limits>

#include "util/gbk_text.h"

namespace velkarn {
namespace {

constexpr std::string_view kQuoteMarker = "#引号";

// Steps one GBK character at a time, so the marker is matched only where a character begins and
// never across the halves of a two-byte character.
std::string ExpandQuoteMarker(std::string_view marker) {
  std::string expanded;
  for (std::size_t pos = 0; pos < marker.size();) {
    if (marker.substr(pos, kQuoteMarker.size()) == kQuoteMarker) {
      expanded += '"';
      pos += kQuoteMarker.size();
    } else {
      std::size_t n = GbkCharLength(marker, pos);
      expanded.append(marker.substr(pos, n));
      pos += n;
    }
  }
  return expanded;
}

// Value of the digit that starts at `pos` (ASCII or full-width A3 B0..A3 B9) and its
// length in bytes; length 0 when there is no digit.
std::pair<int, std::size_t> DigitAt(std::string_view text, std::size_t pos) {
  // The caller must pass pos < text.size(); a lone A3 as the last byte is no digit.
  unsigned char c = static_cast<unsigned char>(text[pos]);
  if (c >= '0' && c <= '9') return {c - '0', 1};
  if (c == 0xA3 && pos + 1 < text.size()) {
    unsigned char t = static_cast<unsigned char>(text[pos + 1]);
    if (t >= 0xB0 && t <= 0xB9) return {t - 0xB0, 2};
  }
  return {0, 0};
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    if (text[pos] == ' ' || text[pos] == '\t') {
      ++pos;
    } else if (text.substr(pos, 2) == "\xA1\xA1") {
      pos += 2;
    } else {
      break;
    }
  }
  return pos;
}

}  // namespace

std::string TextBetween(std::string_view text, std::string_view startMarker,
                        std::string_view endMarker, int startPosition, bool ignoreCase) {
  const std::string start = ExpandQuoteMarker(startMarker);
  const std::string end = ExpandQuoteMarker(endMarker);
  // Converts the 1-based position to a 0-based offset: startPosition 5 searches from byte 4, and
  // 1, 0 or a negative value search from the start.
  const std::size_t from = startPosition > 1 ? static_cast<std::size_t>(startPosition) - 1 : 0;
  if (from > text.size()) return {};
  const std::size_t startAt = FindGbk(text, start, from, ignoreCase);
  if (startAt == std::string_view::npos) return {};
  // The end search starts after the start marker, so the two never overlap: in "a[b]c" with "["
  // and "]", startAt is 1, contentAt is 2 and endAt is 3, giving "b".
  const std::size_t contentAt = startAt + start.size();
  const std::size_t endAt = FindGbk(text, end, contentAt, ignoreCase);
  if (endAt == std::string_view::npos) return {};
  return std::string(text.substr(contentAt, endAt - contentAt));
}

int TextToNumber(std::string_view text) {
  std::size_t pos = SkipBlanks(text, 0);
  bool negative = false;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    negative = text[pos] == '-';
    ++pos;
  }
  long long value = 0;
  // One past INT_MAX, so a negative text can reach INT_MIN exactly: "-2147483648" adds up to
  // 2147483648, which negates to the minimum.
  constexpr long long kLimit = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
  while (pos < text.size()) {
    auto [digit, length] = DigitAt(text, pos);
    if (length == 0) break;
    // Growth stops once value reaches kLimit, which keeps it below eleven times that bound so it
    // cannot overflow; later digits are still consumed.
    if (value < kLimit) value = value * 10 + digit;
    pos += length;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

std::string JoinTexts(const std::vector<std::string>& items, std::string_view separator) {
  std::string joined;
  for (const std::string& item : items) {
    if (!joined.empty()) joined += separator;
    joined += item;
  }
  return joined;
}

}  // namespace velkarn
