/*
 * Parses the update service's key=value answer. SplitLines cuts it into lines with their byte
 * offsets. ParseUpdateAnswer collects the fields up to the signature line and records the bytes
 * before it. ReadMetadata and its checkers then validate an ok answer's version, address, size and
 * hash. Field views point into the answer bytes and are copied into owned strings only on success.
 */
#include "update/update_answer.h"

#include <map>
#include <vector>

#include "packages/manifest_hex.h"
#include "update/version_number.h"
#include "util/gbk_text.h"

namespace velkarn {
namespace {

constexpr char kSignatureKey[] = "signature";
constexpr std::size_t kMaxMessageBytes = 400;

struct AnswerLine {
  std::string_view text;   // without its line end
  std::size_t start = 0;   // byte position of the line in the answer
};

std::vector<AnswerLine> SplitLines(std::string_view bytes) {
  std::vector<AnswerLine> lines;
  std::size_t pos = 0;
  // A final line without a newline is kept, and a trailing newline adds no empty line, since the
  // loop ends when pos reaches the size.
  while (pos < bytes.size()) {
    std::size_t end = bytes.find('\n', pos);
    const std::size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view text = bytes.substr(pos, end - pos);
    // A CRLF line end loses its carriage return as well.
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    lines.push_back({text, pos});
    pos = next;
  }
  return lines;
}

bool IsPlainAddress(std::string_view address) {
  if (!address.starts_with("http://") && !address.starts_with("https://")) return false;
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    // Spaces, control bytes, DEL and every non-ASCII byte are refused, so the address holds only
    // printable ASCII.
    if (byte <= 0x20 || byte == 0x7F || byte >= 0x80) return false;
  }
  return true;
}

std::optional<std::uint64_t> ParseSize(std::string_view text) {
  // At most 10 digits keeps the value below 10^10, so the uint64 can't overflow before the range
  // check.
  if (text.empty() || text.size() > 10) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // Zero and anything over kMaxUpdateFileBytes are refused: 1073741824 passes, 1073741825 does
  // not.
  if (value == 0 || value > kMaxUpdateFileBytes) return std::nullopt;
  return value;
}

// The service's words for the operator: control characters become blanks, and a long
// text is cut at a character boundary.
std::string OperatorMessage(std::string_view text) {
  std::string message;
  std::size_t pos = 0;
  while (pos < text.size()) {
    // Steps by GbkCharLength, so a character that would pass 400 bytes is left out whole, along
    // with the rest of the text.
    const std::size_t length = GbkCharLength(text, pos);
    if (message.size() + length > kMaxMessageBytes) break;
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (length == 1 && (byte < 0x20 || byte == 0x7F)) {
      message += ' ';
    } else {
      message.append(text.substr(pos, length));
    }
    pos += length;
  }
  return std::string(TrimBlanks(message));
}

bool ReadMetadata(const std::map<std::string_view, std::string_view>& fields, UpdateMetadata& metadata) {
  const auto field = [&](const char* key) -> std::string_view {
    const auto found = fields.find(key);
    return found == fields.end() ? std::string_view() : found->second;
  };
  if (!ParseVersionNumber(field("version"))) return false;
  if (!IsPlainAddress(field("address"))) return false;
  const auto size = ParseSize(field("size"));
  const auto sha256 = HexToBytes<32>(field("sha256"));
  // Nothing is stored in metadata until every field has passed.
  if (!size || !sha256) return false;
  metadata.version = std::string(field("version"));
  metadata.address = std::string(field("address"));
  metadata.size = *size;
  metadata.sha256 = *sha256;
  return true;
}

}  // namespace

std::string VersionQueryAddress(std::string_view serviceAddress, std::string_view runningVersion) {
  const char separator = serviceAddress.find('?') == std::string_view::npos ? '?' : '&';
  return std::string(serviceAddress) + separator + "version=" + std::string(runningVersion) + "&all=1";
}

std::optional<UpdateAnswer> ParseUpdateAnswer(std::string_view bytes) {
  if (bytes.size() > kMaxUpdateAnswerBytes) return std::nullopt;
  const std::vector<AnswerLine> lines = SplitLines(bytes);
  if (lines.empty() || lines.front().text != kUpdateAnswerFirstLine) return std::nullopt;

  UpdateAnswer answer;
  std::map<std::string_view, std::string_view> fields;
  bool signatureSeen = false;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::string_view text = lines[i].text;
    // Any line after the signature, even a blank one, rejects the answer.
    if (signatureSeen) return std::nullopt;
    if (text.empty()) continue;
    // The line is split at the first '=', so a value may itself contain '='.
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    const std::string_view key = text.substr(0, equals);
    const std::string_view value = text.substr(equals + 1);
    if (key == kSignatureKey) {
      signatureSeen = true;
      // lines[i].start is where the signature line begins, so the signed bytes include the line
      // end just before it.
      answer.signedBytes = std::string(bytes.substr(0, lines[i].start));
      answer.signatureText = std::string(value);
      continue;
    }
    if (!fields.emplace(key, value).second) return std::nullopt;
  }

  const auto result = fields.find("result");
  if (result == fields.end()) return std::nullopt;
  if (result->second == "error") {
    answer.failure = true;
    const auto message = fields.find("message");
    answer.message = message == fields.end() ? std::string() : OperatorMessage(message->second);
    // An error answer carries no signature to check, and its other fields are not validated.
    answer.signedBytes.clear();
    answer.signatureText.clear();
    return answer;
  }
  if (result->second != "ok" || !ReadMetadata(fields, answer.metadata)) return std::nullopt;
  // Without a signature line, the whole answer counts as signed and signatureText stays empty.
  if (!signatureSeen) answer.signedBytes = std::string(bytes);
  return answer;
}

}  // namespace velkarn
