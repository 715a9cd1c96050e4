// Feeds arbitrary bytes to the manifest's cut and its hex readers. Besides not crashing, an
// entry found must hold no closing marker of its own number, and every hex text accepted
// must write back as the same digits.

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "packages/manifest.h"
#include "packages/manifest_hex.h"
#include "util/gbk_text.h"

namespace {

std::string LowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// An accepted text must be the digits of the bytes it gave, in either letter case.
template <typename Bytes>
void CheckHexRoundTrip(const Bytes& bytes, std::string_view digits) {
  if (velkarn::BytesToHex(bytes.data(), bytes.size()) != LowerCase(digits)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the entry number; the rest is the manifest.
  const int n = data[0] % 16;
  const std::string_view manifest(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::string section = velkarn::ManifestSection(manifest);
  if (section.size() > manifest.size()) std::abort();
  const std::string entry = velkarn::ManifestEntry(section, n);
  const std::string closing = "[/dowload" + std::to_string(n) + "]";
  if (velkarn::FindGbk(entry, closing, 0, true) != std::string_view::npos) std::abort();
  if (entry.size() > section.size()) std::abort();

  const std::string address = velkarn::EntryAddress(entry);
  if (velkarn::TrimBlanks(address) != address) std::abort();
  if (velkarn::ManifestArchiveCheck(section, n)) {
    const std::string marked = "[sha256-" + std::to_string(n) + "]";
    if (velkarn::FindGbk(section, marked, 0, true) == std::string_view::npos) std::abort();
  }

  if (const auto signature = velkarn::ParseSignatureText(manifest)) {
    CheckHexRoundTrip(*signature, manifest.substr(0, 128));
  }
  if (const auto key = velkarn::ParsePublicKeyText(manifest)) {
    CheckHexRoundTrip(*key, velkarn::TrimBlanks(manifest));
  }
  return 0;
}
