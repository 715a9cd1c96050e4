#include "clienttools/gbk_test_transcoder.h"

#include <iconv.h>

namespace velkarn::testing {
namespace {

// `text` converted from encoding `from` to `to`; nullopt unless every character converts
// exactly (no replacement, no look-alike) and converting back gives the same bytes.
std::optional<std::string> ConvertOnce(const char* to, const char* from, std::string_view text) {
  const iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(4 * text.size() + 4, '\0');  // GBK to UTF-8 at most triples a text
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* at = out.data();
  std::size_t outLeft = out.size();
  const std::size_t inexact = iconv(converter, &in, &inLeft, &at, &outLeft);
  iconv_close(converter);
  if (inexact != 0 || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

std::optional<std::string> Convert(const char* to, const char* from, std::string_view text) {
  std::optional<std::string> converted = ConvertOnce(to, from, text);
  if (!converted || ConvertOnce(from, to, *converted) != text) return std::nullopt;
  return converted;
}

}  // namespace

TextTranscoder GbkTestTranscoder() {
  return {[](std::string_view gbk) { return Convert("UTF-8", "GBK", gbk); },
          [](std::string_view utf8) { return Convert("GBK", "UTF-8", utf8); }};
}

}  // namespace velkarn::testing
