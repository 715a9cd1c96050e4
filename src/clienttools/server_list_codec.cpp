#include "clienttools/server_list_codec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>

namespace velkarn {
namespace {

// Smallest records: ordinal, name length and count; ordinal, five lengths, number, address.
constexpr std::size_t kMinBigZoneBytes = 3 * 4;
constexpr std::size_t kMinSmallZoneBytes = 8 * 4;

// The strings of a small-zone record, in file order.
constexpr SmallZoneCell kStringCells[] = {kServerName, kZoneName, kAccAddress, kAddress1,
                                          kAddress2};

// The key repeated, so that a stretch of that many bytes masks in one simple loop.
constexpr std::array<char, 4 * FieldMaskKey.size()> kKeyStream = [] {
  std::array<char, 4 * FieldMaskKey.size()> stream{};
  for (std::size_t k = 0; k < stream.size(); ++k) stream[k] = FieldMaskKey[k % FieldMaskKey.size()];
  return stream;
}();

void MaskInPlace(char* bytes, std::size_t size) {
  for (std::size_t done = 0; done < size; done += kKeyStream.size()) {
    const std::size_t n = std::min(kKeyStream.size(), size - done);
    for (std::size_t k = 0; k < n; ++k) bytes[done + k] ^= kKeyStream[k];
  }
}

int Percent(std::size_t done, std::size_t total) {
  return static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * 100.0);
}

// Reads fields front to back. Each read either consumes the whole field or fails, noting
// the field's position and leaving the reader where the field began.
class FieldReader {
 public:
  explicit FieldReader(std::string_view data) : data_(data) {}

  bool AtEnd() const { return pos_ == data_.size(); }
  std::size_t Left() const { return data_.size() - pos_; }
  std::size_t Position() const { return pos_ + 1; }
  std::size_t DamagePosition() const { return damage_; }

  // Notes damage at the current position.
  bool Fail() { return Fail(pos_); }

  bool Number(std::int32_t& value) {
    if (Left() < 4) return Fail();
    const auto* b = reinterpret_cast<const unsigned char*>(data_.data() + pos_);
    value = static_cast<std::int32_t>(std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 |
                                      std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24);
    pos_ += 4;
    return true;
  }

  bool Count(std::size_t minRecordBytes, std::size_t& count) {
    const std::size_t start = pos_;
    std::int32_t value;
    if (!Number(value)) return false;
    if (value < 0 || static_cast<std::size_t>(value) > Left() / minRecordBytes)
      return Fail(start);
    count = static_cast<std::size_t>(value);
    return true;
  }

  bool Text(std::string& text) {
    const std::size_t start = pos_;
    std::int32_t length;
    if (!Number(length)) return false;
    if (length < 0 || static_cast<std::size_t>(length) > Left()) return Fail(start);
    text.assign(data_.data() + pos_, static_cast<std::size_t>(length));
    MaskInPlace(text.data(), text.size());
    pos_ += text.size();
    return true;
  }

  bool Octets(std::array<std::uint8_t, 4>& octets) {
    if (Left() < 4) return Fail();
    for (std::uint8_t& octet : octets) octet = static_cast<std::uint8_t>(data_[pos_++]);
    return true;
  }

 private:
  bool Fail(std::size_t fieldStart) {
    pos_ = fieldStart;
    damage_ = fieldStart + 1;
    return false;
  }

  std::string_view data_;
  std::size_t pos_ = 0;
  std::size_t damage_ = 0;
};

bool ReadSmallZone(FieldReader& in, SmallZone& zone) {
  std::int32_t ordinal, number;
  std::array<std::uint8_t, 4> octets;
  if (!in.Number(ordinal)) return false;
  for (SmallZoneCell cell : kStringCells) {
    if (!in.Text(zone.cells[cell])) return false;
  }
  if (!in.Number(number) || !in.Octets(octets)) return false;
  zone.cells[kExtraNumber] = ExtraNumberText(number);
  zone.cells[kExtraAddress] = ExtraAddressText(octets);
  return true;
}

bool ReadBigZone(FieldReader& in, ServerListEdition& edition) {
  std::int32_t ordinal;
  std::string name;
  std::size_t count;
  if (!in.Number(ordinal) || !in.Text(name) || !in.Count(kMinSmallZoneBytes, count))
    return false;
  BigZone& bigZone = edition.bigZones.emplace_back();
  bigZone.name = std::move(name);
  bigZone.smallZones.reserve(count);  // checked against the bytes left
  SmallZone zone;
  for (std::size_t k = 0; k < count; ++k) {
    if (!ReadSmallZone(in, zone)) {
      bigZone.smallZones.shrink_to_fit();  // give back what the damaged count reserved
      return false;
    }
    bigZone.smallZones.push_back(std::move(zone));
  }
  return true;
}

// Writes fields into a buffer of exactly the size they take (SavedSize).
class FieldWriter {
 public:
  explicit FieldWriter(char* buffer) : at_(buffer) {}

  void Number(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    const char bytes[4] = {static_cast<char>(bits), static_cast<char>(bits >> 8),
                           static_cast<char>(bits >> 16), static_cast<char>(bits >> 24)};
    Bytes(bytes, 4);
  }

  void Count(std::size_t count) { Number(static_cast<std::int32_t>(count)); }

  void Text(std::string_view text) {
    Count(text.size());
    char* start = at_;
    Bytes(text.data(), text.size());
    MaskInPlace(start, text.size());
  }

  void Octets(const std::array<std::uint8_t, 4>& octets) { Bytes(octets.data(), 4); }

 private:
  void Bytes(const void* bytes, std::size_t size) {
    std::memcpy(at_, bytes, size);
    at_ += size;
  }

  char* at_;
};

std::size_t SavedSize(const ServerList& list) {
  std::size_t size = 0;
  for (const ServerListEdition& edition : list.editions) {
    size += 4;
    for (const BigZone& bigZone : edition.bigZones) {
      size += kMinBigZoneBytes + bigZone.name.size();
      for (const SmallZone& zone : bigZone.smallZones) {
        size += kMinSmallZoneBytes;
        for (SmallZoneCell cell : kStringCells) size += zone.cells[cell].size();
      }
    }
  }
  return size;
}

}  // namespace

std::string ApplyFieldMask(std::string_view bytes) {
  std::string result(bytes);
  MaskInPlace(result.data(), result.size());
  return result;
}

ServerListLoadResult LoadServerList(std::string_view data, ServerList& list,
                                    const ServerListProgress& progress) {
  ServerListLoadResult result;
  FieldReader in(data);
  do {
    const std::size_t start = in.Position();
    ServerListEdition& edition = list.editions.emplace_back();
    result.editions.push_back({EditionLabel(list.editions.size(), start), start});
    if (in.AtEnd()) break;  // empty data: the file of an empty list
    std::size_t count;
    if (!in.Count(kMinBigZoneBytes, count)) break;
    edition.bigZones.reserve(count);  // checked against the bytes left
    std::size_t i = 0;
    while (i < count && ReadBigZone(in, edition)) {
      ++i;
      if (progress) progress(Percent(i, count));
    }
    if (i < count) {
      edition.bigZones.shrink_to_fit();
      break;
    }
  } while (in.Left() >= 2);
  if (in.Left() == 1 && in.DamagePosition() == 0) in.Fail();
  result.damagePosition = in.DamagePosition();
  return result;
}

std::string SaveServerList(const ServerList& list, const ServerListProgress& progress) {
  std::string bytes(SavedSize(list), '\0');
  FieldWriter out(bytes.data());
  for (const ServerListEdition& edition : list.editions) {
    const std::size_t bigZoneCount = edition.bigZones.size();
    out.Count(bigZoneCount);
    for (std::size_t j = 0; j < bigZoneCount; ++j) {
      const BigZone& bigZone = edition.bigZones[j];
      out.Count(j + 1);
      out.Text(bigZone.name);
      out.Count(bigZone.smallZones.size());
      for (std::size_t k = 0; k < bigZone.smallZones.size(); ++k) {
        const SmallZone& zone = bigZone.smallZones[k];
        out.Count(k + 1);
        for (SmallZoneCell cell : kStringCells) out.Text(zone.cells[cell]);
        out.Number(ExtraNumberValue(zone.cells[kExtraNumber]));
        out.Octets(ExtraAddressOctets(zone.cells[kExtraAddress]));
      }
      if (progress) progress(Percent(j + 1, bigZoneCount));
    }
  }
  return bytes;
}

}  // namespace velkarn
