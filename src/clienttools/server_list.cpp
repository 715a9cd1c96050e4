#include "clienttools/server_list.h"

#include "util/text_rules.h"

namespace velkarn {

std::string EditionLabel(std::size_t ordinal, std::size_t position) {
  switch (ordinal) {
    case 1: return "正式版";
    case 2: return "怀旧版";
    case 3: return "掉钱版";
    case 4: return "腾讯版";
    case 5: return "BOSS版";
    default: return "位置：" + std::to_string(position);
  }
}

std::int32_t ExtraNumberValue(std::string_view text) { return TextToNumber(text); }

std::string ExtraNumberText(std::int32_t value) { return std::to_string(value); }

std::array<std::uint8_t, 4> ExtraAddressOctets(std::string_view text) {
  // '.' is below every GBK trail byte, so a plain byte scan finds only real dots.
  std::array<std::uint8_t, 4> octets{};
  std::size_t begin = 0;
  for (std::uint8_t& octet : octets) {
    const std::size_t dot = text.find('.', begin);
    octet = static_cast<std::uint8_t>(ExtraNumberValue(text.substr(begin, dot - begin)));
    if (dot == std::string_view::npos) break;
    begin = dot + 1;
  }
  return octets;
}

std::string ExtraAddressText(const std::array<std::uint8_t, 4>& octets) {
  std::string text;
  text.reserve(15);
  for (std::uint8_t octet : octets) {
    if (!text.empty()) text += '.';
    if (octet >= 100) text += static_cast<char>('0' + octet / 100);
    if (octet >= 10) text += static_cast<char>('0' + octet / 10 % 10);
    text += static_cast<char>('0' + octet % 10);
  }
  return text;
}

}  // namespace velkarn
