#pragma once
// The update service's answer to the version query (docs/update-service.md): a short
// GBK text of "key=value" lines under the first line "velkarn-update 1". An answer that
// offers a version ends with the line "signature=<r s in hex>", an ECDSA P-256 signature
// of the SHA-256 of every byte before that line.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velkarn {

inline constexpr char kUpdateAnswerFirstLine[] = "velkarn-update 1";
// Answers longer than this are not read.
inline constexpr std::size_t kMaxUpdateAnswerBytes = 16 * 1024;
// The largest program file an answer may name.
inline constexpr std::uint64_t kMaxUpdateFileBytes = 1ull << 30;

// The query sent to the service: its address with the running version and the
// all-versions switch, "<address>?version=2.0.2&all=1" ("&" instead of "?" when the
// address already has a query).
std::string VersionQueryAddress(std::string_view serviceAddress, std::string_view runningVersion);

struct UpdateMetadata {
  std::string version;      // the newest version text (digits and dots)
  std::string address;      // the http:// or https:// address of its program file
  std::uint64_t size = 0;   // the program file's size in bytes
  std::array<std::uint8_t, 32> sha256{};
};

struct UpdateAnswer {
  bool failure = false;      // "result=error": the service could not answer the query
  std::string message;       // failure: the text for the operator, control characters blanked
  UpdateMetadata metadata;   // not a failure
  std::string signedBytes;   // not a failure: every byte before the signature line
  std::string signatureText;  // not a failure: the signature line's value; empty when missing
};

// nullopt for a text that is not such an answer: another first line, a line without "=",
// a key given twice, a result other than "ok" or "error", a missing or malformed field of
// an "ok" answer, text after the signature line, or more than kMaxUpdateAnswerBytes.
std::optional<UpdateAnswer> ParseUpdateAnswer(std::string_view bytes);

}  // namespace velkarn
