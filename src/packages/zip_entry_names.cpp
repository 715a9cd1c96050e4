/*
 * Checks each archive entry's name in archive order. A name flagged as UTF-8 is decoded to GBK;
 * symbolic links and bad paths are refused. Any name that collides with an earlier accepted entry
 * is also refused, and the checker remembers accepted entries as ASCII-folded files and folders.
 */
#include "packages/zip_entry_names.h"

#include "util/gbk_text.h"

namespace velkarn {
namespace {

constexpr std::uint32_t kUnixFileTypeMask = 0170000;
constexpr std::uint32_t kUnixSymbolicLink = 0120000;

bool IsSymbolicLink(std::uint32_t externalAttributes) {
  // The Unix mode sits in the high 16 bits. For example, a link stored with mode 0120777 has type
  // bits 0120000.
  return ((externalAttributes >> 16) & kUnixFileTypeMask) == kUnixSymbolicLink;
}

// The folders that hold `relativePath`, outermost first, as prefixes of it.
template <typename Visit>
void ForEachContainingFolder(const std::string& relativePath, Visit visit) {
  for (std::size_t pos = 0; pos < relativePath.size();) {
    const std::size_t n = GbkCharLength(relativePath, pos);
    // Steps over whole GBK characters, so a backslash byte that is the second byte of a two-byte
    // character is not taken for a separator. For example, "a\b\c.txt" visits "a" and "a\b".
    if (n == 1 && relativePath[pos] == '\\') visit(relativePath.substr(0, pos));
    pos += n;
  }
}

std::string CollisionText(const std::string& earlier) {
  return "与前面的条目“" + earlier + "”重名（不区分大小写）";
}

}  // namespace

ZipEntryNameChecker::ZipEntryNameChecker(Utf8ToGbkConverter utf8ToGbk)
    : utf8ToGbk_(std::move(utf8ToGbk)) {}

CheckedZipEntry ZipEntryNameChecker::Check(const ZipEntryHeader& header) {
  CheckedZipEntry entry{std::string(header.name), {}};
  if (header.flags & kZipUtf8NameFlag) {
    std::optional<std::string> gbk = utf8ToGbk_(header.name);
    if (!gbk) {
      entry.path.refusal = "条目名称不是有效的UTF-8文字，或含有GBK没有的字符";
      return entry;
    }
    entry.displayName = std::move(*gbk);
  }
  if (IsSymbolicLink(header.externalAttributes)) {
    entry.path.refusal = "条目是符号链接";
    return entry;
  }
  entry.path = CheckZipEntryPath(entry.displayName);
  if (!entry.path.refusal.empty()) return entry;
  entry.path.refusal = Collision(entry.path);
  // Only accepted entries are remembered, so a refused name never blocks a later one.
  if (entry.path.refusal.empty()) Remember(entry.path);
  return entry;
}

std::string ZipEntryNameChecker::Collision(const ZipEntryPath& path) const {
  // A file may not take the place of an earlier file or folder, nor a folder that of a
  // file; the same folder named twice is merely one folder.
  const std::string folded = FoldAsciiCase(path.relativePath);
  if (auto file = files_.find(folded); file != files_.end()) return CollisionText(file->second);
  if (!path.directory) {
    if (auto folder = folders_.find(folded); folder != folders_.end())
      return CollisionText(folder->second);
  }
  std::string refusal;
  // An earlier file may not serve as a folder: after a file "bin", the entry "bin\x.dll" is
  // refused.
  ForEachContainingFolder(folded, [&](const std::string& folder) {
    auto file = files_.find(folder);
    if (refusal.empty() && file != files_.end()) refusal = CollisionText(file->second);
  });
  return refusal;
}

void ZipEntryNameChecker::Remember(const ZipEntryPath& path) {
  const std::string folded = FoldAsciiCase(path.relativePath);
  ForEachContainingFolder(path.relativePath, [&](const std::string& folder) {
    // emplace keeps an existing key, so each map holds the spelling first accepted. For example,
    // after "Data\a.txt", the entry "DATA\A.TXT" is refused with a message naming "Data\a.txt".
    folders_.emplace(FoldAsciiCase(folder), folder);
  });
  if (path.directory) {
    folders_.emplace(folded, path.relativePath);
  } else {
    files_.emplace(folded, path.relativePath);
  }
}

}  // namespace velkarn
