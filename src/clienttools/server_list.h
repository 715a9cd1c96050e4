#pragma once
// The in-memory model of the game client's server list `Server.dat`: editions (版本) of
// big zones (大区) of small zones (小区), in file order. Every text is GBK bytes. The bytes
// of the file are read and written by server_list_codec.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velkarn {

// The seven cells of a small zone, by index into `SmallZone::cells`. The index is also the
// column of the editor's small-zone grid that shows the cell (cell number = index + 1).
enum SmallZoneCell : std::size_t {
  kZoneName,      // "小区名字": the name players see
  kServerName,    // "服务器名": the game server's name
  kAccAddress,    // "IP端口": the account server's ip:port
  kAddress1,      // "IP端口1"
  kAddress2,      // "IP端口2"
  kExtraNumber,   // "未知数据_端口号": decimal text, stored in the file as an int32
  kExtraAddress,  // "未知数据_IP": dotted-quad text, stored in the file as four bytes
  kSmallZoneCellCount
};

struct SmallZone {
  // Always all seven, as texts; cells 6 and 7 are converted only when the file is read
  // or written (ExtraNumberValue / ExtraAddressOctets and back).
  std::array<std::string, kSmallZoneCellCount> cells;

  bool operator==(const SmallZone&) const = default;
};

struct BigZone {
  std::string name;
  std::vector<SmallZone> smallZones;

  bool operator==(const BigZone&) const = default;
};

// An edition has no name of its own; its label comes from EditionLabel when it is read.
struct ServerListEdition {
  std::vector<BigZone> bigZones;

  bool operator==(const ServerListEdition&) const = default;
};

struct ServerList {
  std::vector<ServerListEdition> editions;

  bool operator==(const ServerList&) const = default;
};

// The label of the `ordinal`-th edition of a list (1-based) whose block began at byte
// `position` (1-based): "正式版", "怀旧版", "掉钱版", "腾讯版", "BOSS版", then "位置：<position>".
std::string EditionLabel(std::size_t ordinal, std::size_t position);

// Cell 6 as stored: the text's leading decimal integer (TextToNumber: blanks and a sign
// allowed, full-width digits count, 0 when the text does not start with a number).
std::int32_t ExtraNumberValue(std::string_view text);
// Cell 6 as shown: plain decimal, "-" when negative.
std::string ExtraNumberText(std::int32_t value);

// Cell 7 as stored: the text split at ".", the first four pieces each converted like cell 6 and
// kept as their low 8 bits ("192.168.1.300" gives 192 168 1 44). Pieces after the fourth
// are ignored; missing pieces (fewer than three dots, or an empty text) count as 0.
std::array<std::uint8_t, 4> ExtraAddressOctets(std::string_view text);
// Cell 7 as shown: the four octets in decimal, joined with ".".
std::string ExtraAddressText(const std::array<std::uint8_t, 4>& octets);

}  // namespace velkarn
