#include "clienttools/patch_zip_packer.h"

#include <minizip/zip.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "clienttools/patch_deflated_file.h"
#include "clienttools/patch_source_file.h"
#include "clienttools/patch_zip_output.h"
#include "operations/file_failure.h"
#include "platform/file_system.h"
#include "platform/wide_text.h"
#include "platform/writer_temporaries.h"

// minizip's Win32 file functions with wide (UTF-16) paths. Declared here because their
// header includes <windows.h>, which only platform/win32 may include.
extern "C" void fill_win32_filefunc64W(zlib_filefunc64_def* functions);

namespace velkarn {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr unsigned long kDirectoryAttribute = 0x10;
constexpr std::uint64_t kZip64Threshold = 0xFFFFFFFFu;
// "Made by" Windows NTFS, format version 2.0: readers on Windows take such names in the
// system's code page, as they do for DOS-made ones, and readers elsewhere keep their bytes
// instead of translating them from the DOS code page 437.
constexpr uLong kMadeByWindows = (11 << 8) | 20;
// Files up to this size are deflated in memory by the workers; larger ones are streamed.
constexpr std::uint64_t kInMemoryBytes = 8 << 20;
constexpr unsigned kMaxWorkers = 4;

struct PackItem {
  std::string relative;  // GBK, parts joined with "/"
  std::string path;      // the file or folder itself
  bool directory = false;
};

// Every folder and file below `folder`, each folder before its content, in byte order of
// the names within a folder. Links and writers' temporary files are left out. False when a folder can't be listed.
bool CollectItems(const std::string& folder, const std::string& prefix, std::vector<PackItem>& items,
                  std::string& unreadable) {
  auto entries = platform::ListMatchingEntries(folder + "\\*");
  if (!entries) {
    // An empty folder lists no entry at all on some systems; it still exists.
    if (platform::QueryPathAttributes(folder)) return true;
    unreadable = folder;
    return false;
  }
  std::sort(entries->begin(), entries->end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const platform::DirectoryEntry& entry : *entries) {
    if (entry.name == "." || entry.name == ".." || entry.attributes.link) continue;
    // What a killed writer left half written is no file of the patch.
    if (!entry.attributes.directory && platform::IsWriterTemporaryName(entry.name)) continue;
    const std::string relative = prefix + entry.name;
    const std::string path = folder + "\\" + entry.name;
    items.push_back({relative, path, entry.attributes.directory});
    if (entry.attributes.directory && !CollectItems(path, relative + "/", items, unreadable)) return false;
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

class ArchiveWriter {
 public:
  ArchiveWriter(const std::string& archive, const zlib_filefunc64_def& sourceFunctions)
      : archive_(archive), sourceFunctions_(sourceFunctions) {
    const std::wstring wide = platform::ToWideText(archive);
    zip_ = zipOpen2_64(wide.c_str(), APPEND_STATUS_CREATE, nullptr, output_.Functions());
  }
  ~ArchiveWriter() {
    if (zip_) zipClose(zip_, nullptr);
  }
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  bool IsOpen() const { return zip_ != nullptr; }

  OperationResult AddFolder(const std::string& name) {
    zip_fileinfo info = EntryInfo(kDirectoryAttribute);
    if (!Open(name + "/", info, 0, 0, false) || zipCloseFileInZip(zip_) != ZIP_OK) return WriteFailure();
    return OperationResult::Done();
  }

  // A file the workers deflated: its compressed bytes as they are.
  OperationResult AddDeflated(const std::string& name, const DeflatedFile& file) {
    zip_fileinfo info = EntryInfo(0);
    if (!Open(name, info, kPatchDeflateLevel, 1, false) ||
        zipWriteInFileInZip(zip_, file.compressed.data(), static_cast<unsigned>(file.compressed.size())) != ZIP_OK ||
        zipCloseFileInZipRaw64(zip_, file.size, file.crc) != ZIP_OK) {
      return WriteFailure();
    }
    return OperationResult::Done();
  }

  // A large file, read and deflated piece by piece.
  OperationResult AddStreamed(const std::string& name, const std::string& path) {
    SourceFile source(sourceFunctions_, path);
    const auto size = source.IsOpen() ? source.Size() : std::nullopt;
    if (!size) return FileFailure("无法读取文件", path);
    zip_fileinfo info = EntryInfo(0);
    if (!Open(name, info, kPatchDeflateLevel, 0, *size >= kZip64Threshold)) return WriteFailure();
    for (;;) {
      const std::size_t got = source.Read(buffer_.data(), buffer_.size());
      if (got == 0) break;
      if (zipWriteInFileInZip(zip_, buffer_.data(), static_cast<unsigned>(got)) != ZIP_OK) return WriteFailure();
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
  bool Open(const std::string& name, const zip_fileinfo& info, int level, int raw, bool zip64) {
    return zipOpenNewFileInZip4_64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                   level == 0 ? 0 : Z_DEFLATED, level, raw, -MAX_WBITS, DEF_MEM_LEVEL,
                                   Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByWindows, 0, zip64 ? 1 : 0) == ZIP_OK;
  }
  zip_fileinfo EntryInfo(unsigned long attributes) const {
    zip_fileinfo info{};
    info.tmz_date = stamp_;
    info.external_fa = attributes;
    return info;
  }
  OperationResult WriteFailure() const { return FileFailure("无法写入补丁文件", archive_); }

  std::string archive_;
  const zlib_filefunc64_def& sourceFunctions_;
  BufferedZipOutput output_;
  zipFile zip_ = nullptr;
  tm_zip stamp_ = TimeStamp();
  std::vector<char> buffer_ = std::vector<char>(kChunkBytes);
};

// Workers deflate the files ahead of the writer, at most `window` entries ahead, so memory
// stays bounded by the window times the in-memory limit; the writer takes them in order.
class DeflatePipeline {
 public:
  DeflatePipeline(const std::vector<PackItem>& items, const zlib_filefunc64_def& functions)
      : items_(items), functions_(functions), slots_(items.size()) {
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers);
    window_ = 2 * workers;
    for (unsigned i = 0; i < workers; ++i) workers_.emplace_back([this] { Work(); });
  }
  ~DeflatePipeline() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }
  DeflatePipeline(const DeflatePipeline&) = delete;
  DeflatePipeline& operator=(const DeflatePipeline&) = delete;

  // The deflated file of item `index` once a worker has it, and the item's slot freed; the
  // writer asks for the items in order.
  DeflatedFile Take(std::size_t index) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return slots_[index].has_value(); });
    DeflatedFile file = std::move(*slots_[index]);
    slots_[index].reset();
    written_ = index + 1;
    lock.unlock();
    changed_.notify_all();
    return file;
  }

 private:
  void Work() {
    for (;;) {
      std::size_t index = 0;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopping_ || next_ >= items_.size() || next_ < written_ + window_; });
        if (stopping_ || next_ >= items_.size()) return;
        index = next_++;
      }
      DeflatedFile file;
      if (!items_[index].directory) file = DeflateFile(functions_, items_[index].path, kInMemoryBytes);
      {
        std::lock_guard lock(mutex_);
        slots_[index] = std::move(file);
      }
      changed_.notify_all();
    }
  }

  const std::vector<PackItem>& items_;
  const zlib_filefunc64_def& functions_;
  std::vector<std::optional<DeflatedFile>> slots_;
  std::vector<std::thread> workers_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t next_ = 0;     // the next item a worker takes
  std::size_t written_ = 0;  // the items the writer has taken
  std::size_t window_ = 1;
  bool stopping_ = false;
};

OperationResult PackItems(const std::vector<PackItem>& items, const zlib_filefunc64_def& functions,
                          ArchiveWriter& writer, OperationHost& host) {
  DeflatePipeline pipeline(items, functions);
  int shown = -1;
  for (std::size_t index = 0; index < items.size(); ++index) {
    const PackItem& item = items[index];
    const DeflatedFile file = pipeline.Take(index);
    OperationResult added = file.result;
    if (added.IsDone()) {
      if (item.directory) {
        added = writer.AddFolder(item.relative);
      } else if (file.tooLarge) {
        added = writer.AddStreamed(item.relative, item.path);
      } else {
        added = writer.AddDeflated(item.relative, file);
      }
    }
    if (!added.IsDone()) return added;
    const int percent = static_cast<int>((index + 1) * 100 / items.size());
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
  zlib_filefunc64_def functions;
  fill_win32_filefunc64W(&functions);
  OperationResult result;
  {
    ArchiveWriter writer(archive, functions);
    if (!writer.IsOpen()) return FileFailure("无法写入补丁文件", archive);
    result = PackItems(items, functions, writer, host);
  }
  if (!result.IsDone()) platform::DeleteOneFile(archive);
  return result;
}

}  // namespace velkarn
