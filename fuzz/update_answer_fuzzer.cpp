// Feeds arbitrary bytes to the reader of the update service's answer and to the version
// reader. Besides not crashing: an accepted offer names a version that reads back, a plain
// address and a size within bounds, and its signed bytes are the start of the answer; a
// failure's message is short and free of control characters; a version equals itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "update/update_answer.h"
#include "update/version_number.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velkarn;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  if (const auto number = ParseVersionNumber(bytes)) {
    if (CompareVersionNumbers(*number, *number) != 0 || number->empty() || number->size() > 8) std::abort();
  }

  const auto answer = ParseUpdateAnswer(bytes);
  if (!answer) return 0;
  if (answer->failure) {
    if (answer->message.size() > 400) std::abort();
    for (const char c : answer->message) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    }
    return 0;
  }
  const UpdateMetadata& metadata = answer->metadata;
  if (!ParseVersionNumber(metadata.version)) std::abort();
  if (metadata.size == 0 || metadata.size > kMaxUpdateFileBytes) std::abort();
  if (!metadata.address.starts_with("http://") && !metadata.address.starts_with("https://")) std::abort();
  if (!bytes.starts_with(answer->signedBytes)) std::abort();
  return 0;
}
