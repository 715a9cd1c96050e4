/*
 * Scans the registry text line by line for the zone's header line, then cuts from that line up to
 * the next line that starts with "[". The rest of the text is joined around the cut unchanged.
 */
#include "zones/zone_section_removal.h"

namespace velkarn {
namespace {

// The line starting at `begin` without its line end.
std::string_view LineAt(std::string_view text, std::size_t begin) {
  std::size_t end = text.find('\n', begin);
  if (end == std::string_view::npos) end = text.size();
  // Dropping a trailing '\r' lets headers match in both CRLF and LF files.
  if (end > begin && text[end - 1] == '\r') --end;
  return text.substr(begin, end - begin);
}

std::size_t NextLineStart(std::string_view text, std::size_t begin) {
  const std::size_t newline = text.find('\n', begin);
  // On the last line without a newline, this returns the end of the text, which ends both loops.
  return newline == std::string_view::npos ? text.size() : newline + 1;
}

}  // namespace

std::optional<std::string> RemoveZoneSectionText(std::string_view text, std::string_view zoneNumber) {
  const std::string header = "[" + std::string(zoneNumber) + "]";
  std::size_t spanBegin = 0;
  // The whole line must equal the header, so "[3] " or " [3]" never matches; the scan stops at the
  // first match.
  while (spanBegin < text.size() && LineAt(text, spanBegin) != header) {
    spanBegin = NextLineStart(text, spanBegin);
  }
  if (spanBegin >= text.size()) return std::nullopt;
  std::size_t spanEnd = NextLineStart(text, spanBegin);
  while (spanEnd < text.size() && text[spanEnd] != '[') spanEnd = NextLineStart(text, spanEnd);
  std::string result(text.substr(0, spanBegin));
  result.append(text.substr(spanEnd));
  return result;
}

}  // namespace velkarn
