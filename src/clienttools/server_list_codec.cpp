#include "clienttools/server_list_codec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cstdint>
#include <iterator>
#include <limits>

namespace velkarn {
namespace {

// Smallest records: ordinal, name length and count; ordinal, five lengths, number, address.
constexpr std::size_t kMinBigZoneBytes = 3 * 4;
constexpr std::size_t kMinSmallZoneBytes = 8 * 4;

// The strings of a small-zone record, in file order.
constexpr SmallZoneCell kStringCells[] = {kServerName, kZoneName, kAccAddress, kAddress1,
                                          kAddress2};

// The key repeated to a multiple of 8 bytes, so that a field masks eight bytes at a time.
constexpr std::size_t kKeyStreamSize = 4 * FieldMaskKey.size();
static_assert(kKeyStreamSize % 8 == 0);
constexpr std::array<char, kKeyStreamSize> kKeyStream = [] {
  std::array<char, kKeyStreamSize> stream{};
  for (std::size_t k = 0; k < stream.size(); ++k) stream[k] = FieldMaskKey[k % FieldMaskKey.size()];
  return stream;
}();

// to[k] = from[k] XOR key[k mod 14] for the first `size` bytes, eight at a time: bytes up
// to the next multiple of 8 are read and written too. `to` and `from` may be the same.
void CopyMaskedWords(char* to, const char* from, std::size_t size) {
  for (std::size_t k = 0; k < size; k += 8) {
    std::uint64_t bytes, key;
    std::memcpy(&bytes, from + k, 8);
    std::memcpy(&key, kKeyStream.data() + k % kKeyStreamSize, 8);
    bytes ^= key;
    std::memcpy(to + k, &bytes, 8);
  }
}

// The same, touching exactly `size` bytes.
void CopyMasked(char* to, const char* from, std::size_t size) {
  const std::size_t whole = size - size % 8;
  CopyMaskedWords(to, from, whole);
  for (std::size_t k = whole; k < size; ++k)
    to[k] = static_cast<char>(from[k] ^ kKeyStream[k % kKeyStreamSize]);
}

std::int32_t NumberAt(const char* at) {
  const auto* b = reinterpret_cast<const unsigned char*>(at);
  return static_cast<std::int32_t>(std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 |
                                   std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24);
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
  const char* Here() const { return data_.data() + pos_; }
  const char* End() const { return data_.data() + data_.size(); }

  // Notes damage at the current position.
  bool Fail() { return Fail(pos_); }

  bool Number(std::int32_t& value) {
    if (Left() < 4) return Fail();
    value = NumberAt(Here());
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

  // A string's length, checked against the bytes after it, which are passed over.
  bool SkipText(std::size_t& size) {
    const std::size_t start = pos_;
    std::int32_t length;
    if (!Number(length)) return false;
    if (length < 0 || static_cast<std::size_t>(length) > Left()) return Fail(start);
    size = static_cast<std::size_t>(length);
    pos_ += size;
    return true;
  }

  bool Text(std::string& text) {
    std::size_t size;
    if (!SkipText(size)) return false;
    text.resize(size);
    CopyMasked(text.data(), Here() - size, size);
    return true;
  }

  bool SkipOctets() {
    if (Left() < 4) return Fail();
    pos_ += 4;
    return true;
  }

  bool Fail(std::size_t fieldStart) {
    pos_ = fieldStart;
    damage_ = fieldStart + 1;
    return false;
  }

 private:
  std::string_view data_;
  std::size_t pos_ = 0;
  std::size_t damage_ = 0;
};

}  // namespace

// Reads the small zones of a big zone straight into its buffer of texts, in two passes:
// the first checks every field and measures the texts, the second copies them, unmasked,
// into a buffer sized once, without further checks.
class BigZoneLoader {
 public:
  // Reads `count` small-zone records at `in`. Returns false at the first damaged field;
  // the small zones read whole before it are kept.
  static bool Load(FieldReader& in, std::size_t count, BigZone& bigZone) {
    const char* records = in.Here();
    const std::size_t before = bigZone.texts_.size();
    std::size_t textBytes = 0, whole = 0;
    bool damaged = false;
    for (; whole < count; ++whole) {
      const std::size_t zoneStart = in.Position() - 1;
      std::size_t zoneBytes = kExtraNumberTextRoom + kExtraAddressTextRoom;
      if (!Scan(in, zoneBytes)) {
        damaged = true;
        break;
      }
      if (zoneBytes > std::numeric_limits<std::uint32_t>::max() - before - textBytes) {
        in.Fail(zoneStart);  // more than the spans of a big zone can address
        damaged = true;
        break;
      }
      textBytes += zoneBytes;
    }
    Fill(records, in.End(), whole, textBytes, bigZone);
    return !damaged;
  }

 private:
  static bool Scan(FieldReader& in, std::size_t& textBytes) {
    std::int32_t number;
    if (!in.Number(number)) return false;
    for (std::size_t k = 0; k < std::size(kStringCells); ++k) {
      std::size_t size;
      if (!in.SkipText(size)) return false;
      textBytes += size;
    }
    return in.Number(number) && in.SkipOctets();
  }

  // `records` holds `count` small zones that Scan passed, whose texts take at most
  // `textBytes` bytes. Every cell has room after it for the largest cells 6 and 7 of its
  // small zone, so a text copied in whole words may spill into that room.
  static void Fill(const char* records, const char* dataEnd, std::size_t count,
                   std::size_t textBytes, BigZone& bigZone) {
    std::string& texts = bigZone.texts_;
    const std::size_t before = texts.size();
    texts.resize(before + textBytes);
    char* const base = texts.data();
    char* out = base + before;
    const auto spanFrom = [base](const char* begin, const char* end) {
      return BigZone::CellSpan{static_cast<std::uint32_t>(begin - base),
                               static_cast<std::uint32_t>(end - begin)};
    };
    bigZone.smallZones_.reserve(bigZone.smallZones_.size() + count);
    const char* at = records;
    for (std::size_t k = 0; k < count; ++k) {
      BigZone::CellSpans spans;
      at += 4;  // ordinal
      for (SmallZoneCell cell : kStringCells) {
        const auto size = static_cast<std::size_t>(NumberAt(at));
        const char* from = at + 4;
        if (static_cast<std::size_t>(dataEnd - from) >= size + 7) {
          CopyMaskedWords(out, from, size);
        } else {
          CopyMasked(out, from, size);  // the last bytes of the data
        }
        spans[cell] = spanFrom(out, out + size);
        out += size;
        at += 4 + size;
      }
      char* end = WriteExtraNumberText(NumberAt(at), out);
      spans[kExtraNumber] = spanFrom(out, end);
      out = end;
      const auto* octets = reinterpret_cast<const std::uint8_t*>(at + 4);
      end = WriteExtraAddressText({octets[0], octets[1], octets[2], octets[3]}, out);
      spans[kExtraAddress] = spanFrom(out, end);
      out = end;
      at += 8;
      bigZone.smallZones_.push_back(spans);
    }
    texts.resize(static_cast<std::size_t>(out - base));
  }
};

namespace {

bool ReadBigZone(FieldReader& in, ServerListEdition& edition) {
  std::int32_t ordinal;
  std::string name;
  std::size_t count;
  if (!in.Number(ordinal) || !in.Text(name) || !in.Count(kMinSmallZoneBytes, count))
    return false;
  BigZone& bigZone = edition.bigZones.emplace_back();
  bigZone.name = std::move(name);
  return BigZoneLoader::Load(in, count, bigZone);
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
    CopyMasked(at_, text.data(), text.size());
    at_ += text.size();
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
      for (std::size_t k = 0; k < bigZone.SmallZoneCount(); ++k) {
        size += kMinSmallZoneBytes;
        for (SmallZoneCell cell : kStringCells) size += bigZone.Cell(k, cell).size();
      }
    }
  }
  return size;
}

}  // namespace

std::string ApplyFieldMask(std::string_view bytes) {
  std::string result(bytes);
  CopyMasked(result.data(), result.data(), result.size());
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
    std::size_t i = 0;
    while (i < count && ReadBigZone(in, edition)) {
      ++i;
      if (progress) progress(Percent(i, count));
    }
    if (i < count) break;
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
      out.Count(bigZone.SmallZoneCount());
      for (std::size_t k = 0; k < bigZone.SmallZoneCount(); ++k) {
        out.Count(k + 1);
        for (SmallZoneCell cell : kStringCells) out.Text(bigZone.Cell(k, cell));
        out.Number(ExtraNumberValue(bigZone.Cell(k, kExtraNumber)));
        out.Octets(ExtraAddressOctets(bigZone.Cell(k, kExtraAddress)));
      }
      if (progress) progress(Percent(j + 1, bigZoneCount));
    }
  }
  return bytes;
}

}  // namespace velkarn
