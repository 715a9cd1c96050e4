// Feeds arbitrary names to the ZIP entry-name checker, several per input so that the
// collision rules run too. The first byte chooses, per name, the UTF-8 flag and a link
// mode; names are separated by line feeds. Every accepted path must lie below the target:
// no empty component, no "." or "..", no drive or colon, no "/" and no leading "\", and
// checking it again as a GBK name must give the same path.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "clienttools/gbk_test_transcoder.h"
#include "packages/zip_entry_names.h"
#include "util/gbk_text.h"

namespace {

void CheckStaysInside(const std::string& path) {
  if (path.empty() || path.front() == '\\') std::abort();
  std::size_t componentStart = 0;
  for (std::size_t pos = 0; pos <= path.size();) {
    const bool end = pos == path.size();
    const std::size_t n = end ? 1 : velkarn::GbkCharLength(path, pos);
    if (n == 1 && !end && (path[pos] == '/' || path[pos] == ':')) std::abort();
    if (end || (n == 1 && path[pos] == '\\')) {
      const std::string_view component(path.data() + componentStart, pos - componentStart);
      if (component.empty() || component == "." || component == "..") std::abort();
      componentStart = pos + 1;
    }
    pos += n;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choices = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const velkarn::Utf8ToGbkConverter utf8ToGbk = velkarn::testing::GbkTestTranscoder().utf8ToGbk;
  velkarn::ZipEntryNameChecker checker(utf8ToGbk);
  for (int index = 0;; ++index) {
    const std::size_t cut = rest.find('\n');
    const std::string_view name = rest.substr(0, cut);
    const bool utf8 = (choices >> (index % 4)) & 1;
    const bool link = (choices >> (4 + index % 4)) & 1;
    const velkarn::CheckedZipEntry entry = checker.Check(
        {name, utf8 ? velkarn::kZipUtf8NameFlag : std::uint16_t{0}, link ? 0120777u << 16 : 0u});
    if (entry.path.refusal.empty()) {
      CheckStaysInside(entry.path.relativePath);
      velkarn::ZipEntryNameChecker again(utf8ToGbk);
      if (again.Check({entry.path.relativePath, 0, 0}).path.relativePath != entry.path.relativePath)
        std::abort();
    }
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  return 0;
}
