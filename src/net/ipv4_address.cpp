#include "net/ipv4_address.h"

#include "util/gbk_text.h"

namespace velkarn {
namespace {

std::string_view TrimAround(std::string_view text) {
  for (;;) {
    const std::string_view blanksTrimmed = TrimBlanks(text);
    const std::size_t first = blanksTrimmed.find_first_not_of("\t\r\n");
    if (first == std::string_view::npos) return {};
    const std::string_view trimmed =
        blanksTrimmed.substr(first, blanksTrimmed.find_last_not_of("\t\r\n") - first + 1);
    if (trimmed.size() == text.size()) return trimmed;
    text = trimmed;
  }
}

bool IsOctet(std::string_view part) {
  if (part.empty() || part.size() > 3) return false;
  if (part.size() > 1 && part[0] == '0') return false;
  int value = 0;
  for (char c : part) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= 255;
}

}  // namespace

std::optional<std::string> DottedQuadAddress(std::string_view text) {
  const std::string_view address = TrimAround(text);
  std::string_view rest = address;
  for (int part = 0; part < 4; ++part) {
    const std::size_t dot = part < 3 ? rest.find('.') : rest.size();
    if (dot == std::string_view::npos || !IsOctet(rest.substr(0, dot))) return std::nullopt;
    rest.remove_prefix(part < 3 ? dot + 1 : dot);
  }
  return std::string(address);
}

}  // namespace velkarn
