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

// A small zone's seven cells as separate texts: what is added to a big zone or taken
// out of it whole.
struct SmallZone {
  // Always all seven, as texts; cells 6 and 7 are converted only when the file is read
  // or written (ExtraNumberValue / ExtraAddressOctets and back).
  std::array<std::string, kSmallZoneCellCount> cells;

  bool operator==(const SmallZone&) const = default;
};

// A big zone: its name and its small zones in order. The cells of all its small zones
// live in one buffer of the big zone, each a span of it, rather than in strings of their
// own: a Server.dat holds hundreds of thousands of short texts, and allocating each one
// makes loading several times slower than reading the file. Small zones are counted from
// 0 here (the editor's grid rows from 1).
class BigZone {
 public:
  BigZone() = default;
  BigZone(std::string name, const std::vector<SmallZone>& smallZones);

  std::string name;

  std::size_t SmallZoneCount() const { return smallZones_.size(); }
  // Valid until this big zone next changes.
  std::string_view Cell(std::size_t smallZone, SmallZoneCell cell) const;
  SmallZone SmallZoneAt(std::size_t smallZone) const;
  std::vector<SmallZone> SmallZones() const;

  // `text` may be a view into this big zone's own cells.
  void SetCell(std::size_t smallZone, SmallZoneCell cell, std::string_view text);
  void AddSmallZone(const SmallZone& smallZone);
  void RemoveSmallZone(std::size_t smallZone);

  // Same name and same cells; how the buffer is laid out does not count.
  bool operator==(const BigZone& other) const;

 private:
  friend class BigZoneLoader;  // the file reader fills the buffer in place

  struct CellSpan {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
  };
  using CellSpans = std::array<CellSpan, kSmallZoneCellCount>;

  CellSpan AppendText(std::string_view text);
  void CompactIfMostlyUnused();

  std::string texts_;
  std::vector<CellSpans> smallZones_;
  std::size_t unusedBytes_ = 0;  // bytes of texts_ that no cell refers to any more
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

// The same two texts written at `out`, which has room for the bytes named below (the
// longest texts are "-2147483648" and "255.255.255.255"; the address writer may write up
// to 16 bytes); each returns the end of its text.
inline constexpr std::size_t kExtraNumberTextRoom = 11;
inline constexpr std::size_t kExtraAddressTextRoom = 16;
char* WriteExtraNumberText(std::int32_t value, char* out);
char* WriteExtraAddressText(const std::array<std::uint8_t, 4>& octets, char* out);

}  // namespace velkarn
