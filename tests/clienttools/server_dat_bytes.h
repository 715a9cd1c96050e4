#pragma once
// Server.dat bytes written field by field, for the tests of the file and of its editor.
// Texts are given as the bytes they unmask to.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "clienttools/server_list_codec.h"

namespace velkarn::testing {

class FileBytes {
 public:
  FileBytes& Number(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes_ += static_cast<char>(bits >> shift);
    return *this;
  }
  FileBytes& Text(std::string_view plain) {  // length, then the masked bytes
    Number(static_cast<std::int32_t>(plain.size()));
    bytes_ += ApplyFieldMask(plain);
    return *this;
  }
  FileBytes& Raw(std::string_view raw) {
    bytes_ += raw;
    return *this;
  }
  FileBytes& Octets(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    for (std::uint8_t octet : {a, b, c, d}) bytes_ += static_cast<char>(octet);
    return *this;
  }
  // A small-zone record: ordinal, the cells in file order, number, address.
  FileBytes& SmallZoneRecord(std::int32_t ordinal, const SmallZone& zone,
                             std::int32_t number, std::array<std::uint8_t, 4> octets) {
    Number(ordinal);
    for (SmallZoneCell cell : {kServerName, kZoneName, kAccAddress, kAddress1, kAddress2})
      Text(zone.cells[cell]);
    Number(number);
    return Octets(octets[0], octets[1], octets[2], octets[3]);
  }
  FileBytes& EmptySmallZoneRecord() {
    return SmallZoneRecord(1, SmallZone{{"", "", "", "", "", "0", "0.0.0.0"}}, 0, {0, 0, 0, 0});
  }
  std::size_t size() const { return bytes_.size(); }
  const std::string& str() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace velkarn::testing
