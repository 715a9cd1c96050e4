#include "clienttools/server_list.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "util/text_rules.h"

namespace velkarn {

BigZone::BigZone(std::string name, const std::vector<SmallZone>& smallZones)
    : name(std::move(name)) {
  smallZones_.reserve(smallZones.size());
  for (const SmallZone& smallZone : smallZones) AddSmallZone(smallZone);
}

std::string_view BigZone::Cell(std::size_t smallZone, SmallZoneCell cell) const {
  const CellSpan span = smallZones_[smallZone][cell];
  return std::string_view(texts_).substr(span.offset, span.size);
}

SmallZone BigZone::SmallZoneAt(std::size_t smallZone) const {
  SmallZone copy;
  for (std::size_t cell = 0; cell < kSmallZoneCellCount; ++cell)
    copy.cells[cell] = Cell(smallZone, static_cast<SmallZoneCell>(cell));
  return copy;
}

std::vector<SmallZone> BigZone::SmallZones() const {
  std::vector<SmallZone> copies;
  copies.reserve(smallZones_.size());
  for (std::size_t k = 0; k < smallZones_.size(); ++k) copies.push_back(SmallZoneAt(k));
  return copies;
}

void BigZone::SetCell(std::size_t smallZone, SmallZoneCell cell, std::string_view text) {
  CellSpan& span = smallZones_.at(smallZone)[cell];
  if (text.size() <= span.size) {
    // Fits where the old text was; memmove because `text` may overlap it.
    std::memmove(texts_.data() + span.offset, text.data(), text.size());
    unusedBytes_ += span.size - text.size();
    span.size = static_cast<std::uint32_t>(text.size());
    return;
  }
  const std::size_t replaced = span.size;
  span = AppendText(text);
  unusedBytes_ += replaced;
  CompactIfMostlyUnused();
}

void BigZone::AddSmallZone(const SmallZone& smallZone) {
  CellSpans spans;
  for (std::size_t cell = 0; cell < kSmallZoneCellCount; ++cell)
    spans[cell] = AppendText(smallZone.cells[cell]);
  smallZones_.push_back(spans);
}

void BigZone::RemoveSmallZone(std::size_t smallZone) {
  for (const CellSpan& span : smallZones_.at(smallZone)) unusedBytes_ += span.size;
  smallZones_.erase(smallZones_.begin() + static_cast<std::ptrdiff_t>(smallZone));
  CompactIfMostlyUnused();
}

bool BigZone::operator==(const BigZone& other) const {
  if (name != other.name || SmallZoneCount() != other.SmallZoneCount()) return false;
  for (std::size_t k = 0; k < SmallZoneCount(); ++k) {
    for (std::size_t cell = 0; cell < kSmallZoneCellCount; ++cell) {
      const auto c = static_cast<SmallZoneCell>(cell);
      if (Cell(k, c) != other.Cell(k, c)) return false;
    }
  }
  return true;
}

// Spans are 32-bit: a big zone whose texts outgrow 4 GiB can't be held.
BigZone::CellSpan BigZone::AppendText(std::string_view text) {
  if (text.size() > std::numeric_limits<std::uint32_t>::max() - texts_.size())
    throw std::length_error("the texts of a big zone exceed 4 GiB");
  const auto offset = static_cast<std::uint32_t>(texts_.size());
  texts_.append(text);  // safe when `text` lies in texts_ itself
  return {offset, static_cast<std::uint32_t>(text.size())};
}

// Edits leave replaced texts behind; once they are most of the buffer it is rebuilt from
// the live cells, so a long editing session doesn't grow the buffer without bound.
void BigZone::CompactIfMostlyUnused() {
  if (unusedBytes_ == 0 || unusedBytes_ < texts_.size() / 2) return;
  std::string live;
  live.reserve(texts_.size() - unusedBytes_);
  for (CellSpans& spans : smallZones_) {
    for (CellSpan& span : spans) {
      const auto offset = static_cast<std::uint32_t>(live.size());
      live.append(texts_, span.offset, span.size);
      span.offset = offset;
    }
  }
  texts_ = std::move(live);
  unusedBytes_ = 0;
}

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

std::string ExtraNumberText(std::int32_t value) {
  char text[kExtraNumberTextRoom];
  return std::string(text, WriteExtraNumberText(value, text));
}

char* WriteExtraNumberText(std::int32_t value, char* out) {
  return std::to_chars(out, out + kExtraNumberTextRoom, value).ptr;
}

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
  char text[kExtraAddressTextRoom];
  return std::string(text, WriteExtraAddressText(octets, text));
}

namespace {

// Each octet's decimal digits followed by a dot, padded to four bytes, so that an octet is
// written with one four-byte copy.
struct OctetText {
  char bytes[4];
  std::uint8_t digits;
};

constexpr std::array<OctetText, 256> kOctetTexts = [] {
  std::array<OctetText, 256> texts{};
  for (int octet = 0; octet < 256; ++octet) {
    OctetText& text = texts[static_cast<std::size_t>(octet)];
    if (octet >= 100) text.bytes[text.digits++] = static_cast<char>('0' + octet / 100);
    if (octet >= 10) text.bytes[text.digits++] = static_cast<char>('0' + octet / 10 % 10);
    text.bytes[text.digits++] = static_cast<char>('0' + octet % 10);
    text.bytes[text.digits] = '.';
  }
  return texts;
}();

}  // namespace

// Loading a Server.dat writes one of these per small zone, so it is kept free of branches;
// the last octet's copy writes up to three bytes past the text.
char* WriteExtraAddressText(const std::array<std::uint8_t, 4>& octets, char* out) {
  for (std::size_t k = 0; k < octets.size(); ++k) {
    const OctetText& text = kOctetTexts[octets[k]];
    std::memcpy(out, text.bytes, 4);
    out += text.digits + 1;
  }
  return out - 1;
}

}  // namespace velkarn
