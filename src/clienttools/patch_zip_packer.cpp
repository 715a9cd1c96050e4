#include "clienttools/patch_zip_packer.h"

#include <minizip/zip.h>

#include <algorithm>
#include <ctime>
#include <cstdint>
#include <optional>
#include <vector>

#include "operations/file_failure.h"
#include "platform/file_system.h"
#include "platform/wide_text.h"

// minizip's Win32 file functions with wide (UTF-16) paths. Declared here because their
// header includes <windows.h>, which only platform/win32 may include.
extern "C" void fill_win32_filefunc64W(zlib_filefunc64_def* functions);

namespace velkarn {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr int kDeflateLevel = 6;
constexpr unsigned long kDirectoryAttribute = 0x10;
constexpr std::uint64_t kZip64Threshold = 0xFFFFFFFFu;
// "Made by" Windows NTFS, format version 2.0: readers on Windows take such names in the
// system's code page, as they do for DOS-made ones, and readers elsewhere keep their bytes
// instead of translating them from the DOS code page 437.
constexpr uLong kMadeByWindows = (11 << 8) | 20;

struct PackItem {
  std::string relative;  // GBK, parts joined with "/"
  bool directory = false;
};

// Every folder and file below `folder`, each folder before its content, in byte order of
// the names within a folder. Links are left out. False when a folder can't be listed.
bool CollectItems(const std::string& folder, const std::string& prefix, std::vector<PackItem>& items,
                  std::string& unreadable) {
  auto entries = platform::ListMatchingEntries(folder + "\\*");
  if (!entries) {
    // An empty folder lists no entry at all on some systems; it still exists.
    if (platform::QueryPathAttributes(folder)) return true;
    unreadable = folder;
    return false;
  }
  std::sort(entries->begin(), entries->end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const platform::DirectoryEntry& entry : *entries) {
    if (entry.name == "." || entry.name == ".." || entry.attributes.link) continue;
    const std::string relative = prefix + entry.name;
    items.push_back({relative, entry.attributes.directory});
    if (entry.attributes.directory &&
        !CollectItems(folder + "\\" + entry.name, relative + "/", items, unreadable)) {
      return false;
    }
  }
  return true;
}

tm_zip TimeStamp() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  tm_zip stamp{};
  if (!local) return stamp;
  stamp.tm_sec = static_cast<uInt>(local->tm_sec);
  stamp.tm_min = static_cast<uInt>(local->tm_min);
  stamp.tm_hour = static_cast<uInt>(local->tm_hour);
  stamp.tm_mday = static_cast<uInt>(local->tm_mday);
  stamp.tm_mon = static_cast<uInt>(local->tm_mon);
  stamp.tm_year = static_cast<uInt>(local->tm_year + 1900);
  return stamp;
}

// A source file opened through minizip's own Win32 file functions, closed at the end.
class SourceFile {
 public:
  SourceFile(zlib_filefunc64_def& functions, const std::string& path) : functions_(functions) {
    const std::wstring wide = platform::ToWideText(path);
    stream_ = functions_.zopen64_file(functions_.opaque, wide.c_str(),
                                      ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING);
  }
  ~SourceFile() {
    if (stream_) functions_.zclose_file(functions_.opaque, stream_);
  }
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;

  bool IsOpen() const { return stream_ != nullptr; }
  // The file's size in bytes, leaving the position at the start; nullopt when unknown.
  std::optional<std::uint64_t> Size() {
    if (functions_.zseek64_file(functions_.opaque, stream_, 0, ZLIB_FILEFUNC_SEEK_END) != 0) return std::nullopt;
    const ZPOS64_T size = functions_.ztell64_file(functions_.opaque, stream_);
    if (size == static_cast<ZPOS64_T>(-1)) return std::nullopt;
    if (functions_.zseek64_file(functions_.opaque, stream_, 0, ZLIB_FILEFUNC_SEEK_SET) != 0) return std::nullopt;
    return size;
  }
  // Bytes read into `buffer`; 0 at the end or on a failure (which Failed() then tells).
  std::size_t Read(std::vector<char>& buffer) {
    return functions_.zread_file(functions_.opaque, stream_, buffer.data(), static_cast<uLong>(buffer.size()));
  }
  bool Failed() { return functions_.zerror_file(functions_.opaque, stream_) != 0; }

 private:
  zlib_filefunc64_def& functions_;
  voidpf stream_ = nullptr;
};

class ArchiveWriter {
 public:
  explicit ArchiveWriter(const std::string& archive) : archive_(archive) {
    fill_win32_filefunc64W(&functions_);
    const std::wstring wide = platform::ToWideText(archive);
    zip_ = zipOpen2_64(wide.c_str(), APPEND_STATUS_CREATE, nullptr, &functions_);
  }
  ~ArchiveWriter() {
    if (zip_) zipClose(zip_, nullptr);
  }
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  bool IsOpen() const { return zip_ != nullptr; }

  OperationResult AddFolder(const std::string& name) {
    zip_fileinfo info = EntryInfo(kDirectoryAttribute);
    if (zipOpenNewFileInZip4_64(zip_, (name + "/").c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0,
                                -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByWindows, 0, 0) != ZIP_OK ||
        zipCloseFileInZip(zip_) != ZIP_OK) {
      return WriteFailure();
    }
    return OperationResult::Done();
  }

  OperationResult AddFile(const std::string& name, const std::string& path, std::vector<char>& buffer) {
    SourceFile source(functions_, path);
    if (!source.IsOpen()) return FileFailure("无法读取文件", path);
    const auto size = source.Size();
    if (!size) return FileFailure("无法读取文件", path);
    zip_fileinfo info = EntryInfo(0);
    if (zipOpenNewFileInZip4_64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                kDeflateLevel, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByWindows, 0,
                                *size >= kZip64Threshold ? 1 : 0) != ZIP_OK) {
      return WriteFailure();
    }
    for (;;) {
      const std::size_t got = source.Read(buffer);
      if (got == 0) break;
      if (zipWriteInFileInZip(zip_, buffer.data(), static_cast<unsigned>(got)) != ZIP_OK) return WriteFailure();
    }
    if (source.Failed()) return FileFailure("无法读取文件", path);
    if (zipCloseFileInZip(zip_) != ZIP_OK) return WriteFailure();
    return OperationResult::Done();
  }

  // Writes the central directory and closes the archive.
  OperationResult Finish() {
    const int closed = zipClose(zip_, nullptr);
    zip_ = nullptr;
    return closed == ZIP_OK ? OperationResult::Done() : WriteFailure();
  }

 private:
  zip_fileinfo EntryInfo(unsigned long attributes) const {
    zip_fileinfo info{};
    info.tmz_date = stamp_;
    info.external_fa = attributes;
    return info;
  }
  OperationResult WriteFailure() const { return FileFailure("无法写入补丁文件", archive_); }

  std::string archive_;
  zlib_filefunc64_def functions_{};
  zipFile zip_ = nullptr;
  tm_zip stamp_ = TimeStamp();
};

OperationResult PackItems(const std::string& folder, const std::vector<PackItem>& items, ArchiveWriter& writer,
                          OperationHost& host) {
  std::vector<char> buffer(kChunkBytes);
  int shown = -1;
  for (std::size_t done = 0; done < items.size(); ++done) {
    const PackItem& item = items[done];
    std::string path = folder + "\\" + item.relative;
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(folder.size()), path.end(), '/', '\\');
    const OperationResult added =
        item.directory ? writer.AddFolder(item.relative) : writer.AddFile(item.relative, path, buffer);
    if (!added.IsDone()) return added;
    const int percent = static_cast<int>((done + 1) * 100 / items.size());
    if (percent != shown) host.SetProgress(shown = percent, 100);
  }
  return writer.Finish();
}

}  // namespace

OperationResult PackFolderToZip(const std::string& folder, const std::string& archive, OperationHost& host) {
  std::vector<PackItem> items;
  std::string unreadable;
  if (!CollectItems(folder, "", items, unreadable)) return FileFailure("无法读取文件夹", unreadable);
  host.SetProgress(0, 100);
  OperationResult result;
  {
    ArchiveWriter writer(archive);
    if (!writer.IsOpen()) return FileFailure("无法写入补丁文件", archive);
    result = PackItems(folder, items, writer, host);
  }
  if (!result.IsDone()) platform::DeleteOneFile(archive);
  return result;
}

}  // namespace velkarn
