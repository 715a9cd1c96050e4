/*
 * Works on GBK text held as bytes. Every scan advances by GbkCharLength, so a trail byte that
 * looks like an ASCII character is never taken for one. Case folding changes single-byte
 * characters only, while double-byte characters are always compared byte for byte.
 */
#include "util/gbk_text.h"

namespace velkarn {
namespace {

bool IsLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

char FoldByte(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr std::string_view kFullWidthSpace = "\xA1\xA1";

// Compares `pattern` against `text` at `pos`, character by character.
bool MatchesAt(std::string_view text, std::size_t pos, std::string_view pattern, bool ignoreCase) {
  // Checking the size first keeps every later index inside `text` and rejects a pattern that would
  // run past its end.
  if (text.size() - pos < pattern.size()) return false;
  for (std::size_t i = 0; i < pattern.size();) {
    std::size_t n = GbkCharLength(pattern, i);
    // Character lengths come from the pattern, so a double-byte pattern character is compared
    // exactly, even when case is ignored.
    if (n == 1 && ignoreCase) {
      if (FoldByte(text[pos + i]) != FoldByte(pattern[i])) return false;
    } else if (text.compare(pos + i, n, pattern, i, n) != 0) {
      return false;
    }
    i += n;
  }
  return true;
}

}  // namespace

// Both a lead byte and a valid trail byte are required, and the pos + 1 check keeps a lead byte in
// the last position a single byte.
std::size_t GbkCharLength(std::string_view text, std::size_t pos) {
  if (pos + 1 < text.size() && IsLeadByte(static_cast<unsigned char>(text[pos])) &&
      IsTrailByte(static_cast<unsigned char>(text[pos + 1]))) {
    return 2;
  }
  return 1;
}

std::string FoldAsciiCase(std::string_view text) {
  std::string folded(text);
  for (std::size_t i = 0; i < folded.size();) {
    std::size_t n = GbkCharLength(folded, i);
    if (n == 1) folded[i] = FoldByte(folded[i]);
    i += n;
  }
  return folded;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && MatchesAt(a, 0, b, true);
}

std::size_t FindGbk(std::string_view text, std::string_view pattern, std::size_t from,
                    bool ignoreAsciiCase) {
  // The position equal to text.size() is tried too, so an empty pattern matches at the end of the
  // text; the break then stops the step past it.
  for (std::size_t pos = from; pos <= text.size(); pos += GbkCharLength(text, pos)) {
    if (MatchesAt(text, pos, pattern, ignoreAsciiCase)) return pos;
    if (pos == text.size()) break;
  }
  return std::string_view::npos;
}

std::size_t FindLastAsciiChar(std::string_view text, char c) {
  std::size_t found = std::string_view::npos;
  // The scan runs forward because a byte read backwards cannot be told apart from a trail byte.
  // Each hit at a character boundary replaces the previous one.
  for (std::size_t pos = 0; pos < text.size(); pos += GbkCharLength(text, pos)) {
    if (text[pos] == c) found = pos;
  }
  return found;
}

std::string_view TrimBlanks(std::string_view text) {
  // Forward scan, so a full-width space is only recognised at a character boundary.
  std::size_t begin = text.size(), end = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t n = GbkCharLength(text, pos);
    bool blank = (n == 1 && text[pos] == ' ') || text.substr(pos, n) == kFullWidthSpace;
    if (!blank) {
      if (begin == text.size()) begin = pos;
      end = pos + n;
    }
    pos += n;
  }
  return begin < end ? text.substr(begin, end - begin) : std::string_view();
}

}  // namespace velkarn
