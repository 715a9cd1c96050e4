/*
 * Builds the shell record by laying fixed and zone-supplied texts and a little-endian port into a
 * zero-filled 68-byte buffer at fixed offsets; ShellRecordContent reads the four zone keys and
 * passes them in.
 */
#include "zoneconfig/shell_record.h"

#include <cstdint>

#include "util/gbk_text.h"
#include "util/text_rules.h"

namespace velkarn {
namespace {

constexpr std::size_t kRecordSize = 68;

void LayIn(std::string& record, std::size_t offset, std::string_view bytes) {
  // A 22-byte password at offset 48 grows the record to 70 bytes; the port then overwrites bytes
  // 64 to 67, and bytes 68 and 69 keep the password's tail.
  if (offset + bytes.size() > record.size()) record.resize(offset + bytes.size(), '\0');
  record.replace(offset, bytes.size(), bytes);
}

std::string LittleEndian32(std::int32_t value) {
  // The cast keeps the two's-complement bits, so -1 is written as FF FF FF FF.
  const auto bits = static_cast<std::uint32_t>(value);
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return bytes;
}

}  // namespace

std::string BuildShellRecord(std::string_view serverName, std::string_view sqlDbUser,
                             std::string_view sqlDbPass, std::string_view pointPort) {
  std::string record(kRecordSize, '\0');
  // Fields are laid in ascending offset order with the port last, so the next field cuts back an
  // overlong text.
  LayIn(record, 0, "127.0.0.1");
  LayIn(record, 16, TrimBlanks(serverName));
  LayIn(record, 32, TrimBlanks(sqlDbUser));
  LayIn(record, 48, TrimBlanks(sqlDbPass));
  LayIn(record, 64, LittleEndian32(TextToNumber(TrimBlanks(pointPort))));
  return record;
}

std::string ShellRecordContent(ZoneConfigInputs& inputs) {
  const std::string serverName = inputs.ZoneValue("ServerName");
  const std::string user = inputs.ZoneValue("SqlDBUser");
  const std::string pass = inputs.ZoneValue("SqlDBPass");
  const std::string pointPort = inputs.ZoneValue("PointPort");
  return BuildShellRecord(serverName, user, pass, pointPort);
}

}  // namespace velkarn
