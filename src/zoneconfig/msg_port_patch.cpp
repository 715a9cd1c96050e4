#include "zoneconfig/msg_port_patch.h"

#include <cstdint>

#include "util/text_rules.h"

namespace velkarn {
namespace {

constexpr std::string_view kMarker("\x79\x00\xBB", 3);
constexpr std::size_t kFieldSize = 4;

}  // namespace

// The marker search and the field offset are the same ones ReadMsgPortBytes uses, so a patched
// file reads back the written port.
MsgPortPatch PatchMsgPortBytes(std::string& bytes, std::string_view msgPort) {
  const std::size_t marker = bytes.find(kMarker);
  if (marker == std::string::npos) return MsgPortPatch::MarkerMissing;
  const std::size_t field = marker + kMarker.size();
  // field is at most bytes.size() because the marker was found, so this subtraction cannot wrap.
  if (bytes.size() - field < kFieldSize) return MsgPortPatch::PortFieldCutShort;
  // The int is reinterpreted as unsigned: -1 becomes FFFFFFFF, and text that is no number gives 0.
  const auto port = static_cast<std::uint32_t>(TextToNumber(msgPort));
  for (std::size_t i = 0; i < kFieldSize; ++i) {
    // Lowest byte first: port 7000 (0x1B58) is written as 58 1B 00 00.
    bytes[field + i] = static_cast<char>((port >> (8 * i)) & 0xFF);
  }
  return MsgPortPatch::Patched;
}

std::optional<std::uint32_t> ReadMsgPortBytes(std::string_view bytes) {
  const std::size_t marker = bytes.find(kMarker);
  if (marker == std::string_view::npos || bytes.size() - marker - kMarker.size() < kFieldSize) return std::nullopt;
  std::uint32_t port = 0;
  for (std::size_t i = 0; i < kFieldSize; ++i) {
    port |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[marker + kMarker.size() + i])) << (8 * i);
  }
  return port;
}

}  // namespace velkarn
