#include "zoneconfig/package_label.h"

#include <array>
#include <utility>

namespace velkarn {
namespace {

// Digits are single GBK bytes and never trail bytes, so a plain byte search is exact.
bool Contains(std::string_view label, std::string_view part) {
  return label.find(part) != std::string_view::npos;
}

}  // namespace

ZoneConfigWriter WriterForPackageLabel(std::string_view label) {
  constexpr std::array<std::pair<std::string_view, ZoneConfigWriter>, 5> kVersions = {{
      {"345", ZoneConfigWriter::Classic},
      {"898", ZoneConfigWriter::Classic},
      {"1640", ZoneConfigWriter::Extended},
      {"1643", ZoneConfigWriter::Extended},
      {"1655", ZoneConfigWriter::Extended},
  }};
  for (const auto& [version, writer] : kVersions) {
    if (Contains(label, version)) return writer;
  }
  return ZoneConfigWriter::None;
}

bool AccountIpIsLoopback(std::string_view label) { return label == "898"; }

bool ClassicWriterAssignsIcon(std::string_view label) { return Contains(label, "345"); }

}  // namespace velkarn
