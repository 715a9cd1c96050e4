#include "zoneconfig/zone_icon.h"

namespace velkarn {

std::optional<std::string> ZoneIconFileName(std::string_view dir) {
  constexpr std::string_view kZoneSuffix = "区";
  if (!dir.ends_with(kZoneSuffix)) return std::nullopt;
  // Digits are single bytes, so the bytes before "区" are the number when all are digits.
  const std::string_view digits = dir.substr(0, dir.size() - kZoneSuffix.size());
  if (digits.empty() || digits.size() > 3 || digits.front() == '0') return std::nullopt;
  int number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  if (number > 100) return std::nullopt;
  return "数字" + std::to_string(number % 100) + ".ico";
}

}  // namespace velkarn
