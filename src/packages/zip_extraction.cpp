/*
 * Extracts a ZIP archive through minizip in two passes over the central directory. Extract first
 * checks the entry count and the sum of declared uncompressed sizes against the limits, creates
 * the target, and then hands the open archive to an Extractor whose Run walks the entries again.
 * Each name goes through ZipEntryNameChecker: a refused or encrypted entry is recorded and
 * skipped, while a damaged archive or a failed file or folder operation ends the run. Folders are
 * made one level at a time and never entered through an existing link. Files are streamed in 64
 * KiB chunks into a FileWriter that is committed only once minizip's close succeeds and the byte
 * count matches. PercentProgress turns bytes, plus one unit per entry, into percentages.
 */
#include "packages/zip_extraction.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <unordered_set>

#include "packages/zip_entry_names.h"
#include "operations/file_failure.h"
#include "platform/file_system.h"
#include "platform/file_writer.h"
#include "platform/wide_text.h"
#include "util/file_utils.h"
#include "util/gbk_text.h"
#include "util/path_text.h"

// minizip's Win32 file functions with wide (UTF-16) paths. Declared here because their
// header includes <windows.h>, which only platform/win32 may include.
extern "C" void fill_win32_filefunc64W(zlib_filefunc64_def* functions);

namespace velkarn {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
// The name buffer in Run is this large, so no name a two-byte field can declare is cut.
constexpr std::size_t kMaxNameBytes = 0xFFFF;  // the field holds two bytes
// Bit 0 of the ZIP general purpose flag marks an encrypted entry.
constexpr unsigned long kEncryptedFlag = 0x0001;

struct ZipCloser {
  void operator()(unzFile zip) const { unzClose(zip); }
};
using UniqueZip = std::unique_ptr<std::remove_pointer_t<unzFile>, ZipCloser>;

// The GBK path is converted to UTF-16 and opened through minizip's wide Win32 functions. The
// result is null when minizip can't open it, and unzClose runs when the pointer is destroyed.
UniqueZip OpenArchive(const std::string& archive) {
  zlib_filefunc64_def functions;
  fill_win32_filefunc64W(&functions);
  const std::wstring wide = platform::ToWideText(archive);
  return UniqueZip(unzOpen2_64(wide.c_str(), &functions));
}

// `entry` empty: the damage lies outside any one entry.
OperationResult Damaged(const std::string& archive, const std::string& entry) {
  return OperationResult::Failed(
      entry.empty() ? "压缩包已损坏" : "压缩包已损坏，无法解压“" + entry + "”", archive, {});
}

// The sum of the sizes the entries declare, or nullopt when the central directory can't
// be read to its end.
std::optional<std::uint64_t> DeclaredTotalBytes(unzFile zip, std::uint64_t cap) {
  // The total never exceeds the cap. With cap 100, total 90 and an entry of 20, 20 > 10, so 101 is
  // returned and Extract sees the limit exceeded.
  std::uint64_t total = 0;
  int status = unzGoToFirstFile(zip);
  for (; status == UNZ_OK; status = unzGoToNextFile(zip)) {
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
      return std::nullopt;
    // Stops counting beyond the cap, so the sum can't wrap around.
    if (info.uncompressed_size > cap - total) return cap + 1;
    total += info.uncompressed_size;
  }
  // The loop also ends on a navigation error; only the end of the list means every entry was
  // counted.
  if (status != UNZ_END_OF_LIST_OF_FILE) return std::nullopt;
  return total;
}

// Reports percentages, each once.
class PercentProgress {
 public:
  PercentProgress(OperationHost& host, std::uint64_t total) : host_(host), total_(total) {}
  void Advance(std::uint64_t units) {
    done_ += units;
    // For entries of 300 and 700 bytes there are 1002 units. After the first file and its entry
    // unit, 301 * 100 / 1002 = 30. A zero total only comes from an empty archive, which counts as
    // finished.
    const int percent = total_ == 0 ? 100 : static_cast<int>(done_ * 100 / total_);
    if (percent == shown_) return;
    shown_ = percent;
    host_.SetProgress(percent, 100);
  }

 private:
  OperationHost& host_;
  std::uint64_t total_;
  std::uint64_t done_ = 0;
  // -1 makes the first Advance, even by 0, report 0%.
  int shown_ = -1;
};

class Extractor {
 public:
  Extractor(unzFile zip, const std::string& archive, const std::string& target,
            OperationHost& host, std::uint64_t progressUnits)
      : zip_(zip),
        archive_(archive),
        base_(WithTrailingSeparator(target)),
        checker_(platform::Utf8ToGbk),
        progress_(host, progressUnits),
        host_(host) {}

  // Extracts every entry; stops at the first failure.
  OperationResult Run() {
    progress_.Advance(0);
    // One buffer serves every entry. Its size is passed to minizip as the room available for the
    // name.
    std::string name(kMaxNameBytes, '\0');
    int status = unzGoToFirstFile(zip_);
    for (; status == UNZ_OK; status = unzGoToNextFile(zip_)) {
      unz_file_info64 info;
      if (unzGetCurrentFileInfo64(zip_, &info, name.data(), name.size(), nullptr, 0, nullptr,
                                  0) != UNZ_OK)
        return Damaged(archive_, {});
      // Only the declared name length is used, capped at the buffer, and never a terminator.
      const std::string_view stored(name.data(), std::min<std::size_t>(info.size_filename,
                                                                         name.size()));
      OperationResult result = ExtractEntry(info, stored);
      if (!result.IsDone()) return result;
      // Every entry adds one unit after its bytes, including refused entries and folders, matching
      // the entry count added to the total in Extract.
      progress_.Advance(1);
    }
    if (status != UNZ_END_OF_LIST_OF_FILE) return Damaged(archive_, {});
    return OperationResult::Done();
  }

  std::vector<RefusedZipEntry> TakeRefused() { return std::move(refused_); }

 private:
  OperationResult ExtractEntry(const unz_file_info64& info, std::string_view stored) {
    const CheckedZipEntry entry = checker_.Check(
        {stored, static_cast<std::uint16_t>(info.flag), static_cast<std::uint32_t>(info.external_fa)});
    // The name is checked first, so even an encrypted entry with a bad name is reported for its
    // name.
    if (!entry.path.refusal.empty()) return Refuse(entry.displayName, entry.path.refusal, info);
    if (info.flag & kEncryptedFlag) return Refuse(entry.displayName, "条目已加密", info);

    bool throughLink = false;
    // Folders are checked and made before a folder entry returns. A refused link is caught for
    // both files and folders.
    OperationResult folders = MakeFolders(entry.path, throughLink);
    if (!folders.IsDone()) return folders;
    if (throughLink) return Refuse(entry.displayName, "条目所在的文件夹是链接，可能落在目标目录之外", info);
    if (entry.path.directory) return OperationResult::Done();
    return WriteFile(info, entry);
  }

  OperationResult Refuse(const std::string& name, std::string reason, const unz_file_info64& info) {
    host_.AppendProgressLine("拒绝解压“" + name + "”：" + reason);
    refused_.push_back({name, std::move(reason)});
    progress_.Advance(info.uncompressed_size);
    return OperationResult::Done();
  }

  // Creates the folders the entry lies in (and a folder entry itself). A folder that exists
  // as a junction or symbolic link is not entered: `throughLink` is set instead.
  OperationResult MakeFolders(const ZipEntryPath& path, bool& throughLink) {
    const std::string& relative = path.relativePath;
    std::vector<std::size_t> folderEnds;  // separators, stepping over double-byte characters
    // The relative path uses only "\", and stepping by characters skips a 0x5C trail byte. For
    // "a\b\c.txt" the folders are "a" and "a\b". For a directory "a\b", "a\b" itself is added.
    for (std::size_t pos = 0; pos < relative.size(); pos += GbkCharLength(relative, pos)) {
      if (relative[pos] == '\\') folderEnds.push_back(pos);
    }
    if (path.directory) folderEnds.push_back(relative.size());
    for (std::size_t end : folderEnds) {
      const std::string folder = base_ + relative.substr(0, end);
      // A folder already checked or created in this run is not queried again.
      if (madeFolders_.count(folder)) continue;
      const auto attributes = platform::QueryPathAttributes(folder);
      // Existing folders are tested from the top down, so a link is found before anything is
      // created beneath it.
      if (attributes && attributes->link) {
        throughLink = true;
        return OperationResult::Done();
      }
      // An existing path that is not a link is taken as it is. Only a missing one is created.
      if (!attributes && !platform::CreateOneDirectory(folder))
        return FileFailure("无法创建文件夹", folder);
      madeFolders_.insert(folder);
    }
    return OperationResult::Done();
  }

  OperationResult WriteFile(const unz_file_info64& info, const CheckedZipEntry& entry) {
    const std::string path = base_ + entry.path.relativePath;
    // The entry is opened before the writer is made, so a damaged entry creates no temporary file.
    if (unzOpenCurrentFile(zip_) != UNZ_OK) return Damaged(archive_, entry.displayName);
    // Not flushed file by file: a power cut may leave an extracted file zeroed, but the
    // archive can be extracted again, and flushing each of thousands of files made the
    // extraction several times slower.
    std::unique_ptr<platform::FileWriter> writer =
        platform::FileWriter::Create(path, platform::Durability::Unflushed);
    // The failure is built before unzCloseCurrentFile, which may change the last system error.
    if (!writer) {
      OperationResult failure = FileFailure("无法写入文件", path);
      unzCloseCurrentFile(zip_);
      return failure;
    }
    std::uint64_t written = 0;
    for (;;) {
      // The return value is the count of bytes read, 0 at the entry's end, or a negative minizip
      // error.
      const int got = unzReadCurrentFile(zip_, buffer_.get(), kChunkBytes);
      if (got < 0) {
        unzCloseCurrentFile(zip_);
        return Damaged(archive_, entry.displayName);
      }
      if (got == 0) break;
      if (!writer->Write(std::string_view(buffer_.get(), static_cast<std::size_t>(got)))) {
        OperationResult failure = FileFailure("无法写入文件", path);
        unzCloseCurrentFile(zip_);
        return failure;
      }
      written += static_cast<std::uint64_t>(got);
      progress_.Advance(static_cast<std::uint64_t>(got));
    }
    // The checksum is compared only when the declared size was read in full.
    if (unzCloseCurrentFile(zip_) != UNZ_OK || written != info.uncompressed_size)
      return Damaged(archive_, entry.displayName);
    // Every early return leaves the writer uncommitted, and per file_writer.h its destructor
    // deletes the temporary file.
    if (!writer->Commit()) return FileFailure("无法写入文件", path);
    return OperationResult::Done();
  }

  unzFile zip_;
  // The caller's string is held by reference and must outlive the Extractor.
  const std::string& archive_;
  const std::string base_;  // the target directory with one separator at its end
  ZipEntryNameChecker checker_;
  PercentProgress progress_;
  OperationHost& host_;
  // The buffer is allocated once per extraction and reused for every entry.
  std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(kChunkBytes);
  // Full paths (base_ plus prefix) of folders already known not to be links.
  std::unordered_set<std::string> madeFolders_;
  std::vector<RefusedZipEntry> refused_;
};

OperationResult Extract(const std::string& archive, const std::string& target, OperationHost& host,
                        const ZipExtractionLimits& limits, std::vector<RefusedZipEntry>& refused) {
  UniqueZip zip = OpenArchive(archive);
  if (!zip) {
    // A missing or unreachable archive is a file failure. One that exists but that minizip can't
    // open is called damaged or not a ZIP.
    if (!platform::QueryPathAttributes(archive)) return FileFailure("无法打开压缩包", archive);
    return OperationResult::Failed("压缩包已损坏或不是ZIP文件", archive, {});
  }
  unz_global_info64 global;
  if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK)
    return OperationResult::Failed("压缩包已损坏或不是ZIP文件", archive, {});
  // The limits are checked before the target is created, so an archive over a limit leaves nothing
  // behind.
  if (global.number_entry > limits.maxEntries) {
    return OperationResult::Failed("压缩包有" + std::to_string(global.number_entry) +
                                       "个条目，超过上限" + std::to_string(limits.maxEntries) +
                                       "个，未解压",
                                   archive, {});
  }
  // The cap keeps the sum from wrapping. A result of cap + 1 means the sum is over the limit.
  const std::optional<std::uint64_t> totalBytes = DeclaredTotalBytes(zip.get(), limits.maxTotalBytes);
  if (!totalBytes) return Damaged(archive, {});
  if (*totalBytes > limits.maxTotalBytes) {
    return OperationResult::Failed("压缩包解压后超过上限" + std::to_string(limits.maxTotalBytes) +
                                       "字节，未解压",
                                   archive, {});
  }
  if (!CreateDirectoryPath(target))
    return FileFailure("无法创建文件夹", target);

  // Progress units are the declared bytes plus one per entry. Refused entries advance by their
  // declared size, so the bar still reaches 100%.
  Extractor extractor(zip.get(), archive, target, host, *totalBytes + global.number_entry);
  OperationResult result = extractor.Run();
  // The refused entries are handed back even when the run stopped at a failure.
  refused = extractor.TakeRefused();
  // A run that finished but refused some entries is still a failure, with the count in the
  // message.
  if (result.IsDone() && !refused.empty())
    return OperationResult::Failed("有" + std::to_string(refused.size()) + "个条目被拒绝", archive, {});
  return result;
}

}  // namespace

ZipExtraction ExtractZipArchive(const std::string& archive, const std::string& targetDirectory,
                                OperationHost& host, const ZipExtractionLimits& limits) {
  ZipExtraction extraction;
  // The refused list is filled through the reference, and the result is passed through Report with
  // the same host.
  extraction.result = Report(host, Extract(archive, targetDirectory, host, limits, extraction.refused));
  return extraction;
}

}  // namespace velkarn
