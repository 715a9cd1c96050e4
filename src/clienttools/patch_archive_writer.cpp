/*
 * ArchiveWriter opens the archive through minizip with buffered output functions when it is built,
 * and closes it in Finish or, if Finish never ran, in the destructor. A folder entry is opened and
 * closed at once. A file entry is opened by its first piece as raw deflate data, and each piece's
 * CRC and size are folded into running totals, so the last piece can close the entry with the
 * whole file's CRC and size. Every minizip failure becomes the same file failure naming the
 * archive.
 */
#include "clienttools/patch_archive_writer.h"

#include <ctime>

#include "clienttools/patch_piece_deflater.h"
#include "operations/file_failure.h"
#include "platform/wide_text.h"

namespace velkarn {
namespace {

// The DOS directory attribute, placed in the low byte of the external attributes.
constexpr unsigned long kDirectoryAttribute = 0x10;
// A size this large no longer fits a 32-bit field, so such an entry needs Zip64 fields.
constexpr std::uint64_t kZip64Threshold = 0xFFFFFFFFu;
// "Made by" Windows NTFS, format version 2.0: readers on Windows take such names in the
// system's code page, as they do for DOS-made ones, and readers elsewhere keep their bytes
// instead of translating them from the DOS code page 437.
constexpr uLong kMadeByWindows = (11 << 8) | 20;

tm_zip TimeStamp() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  tm_zip stamp{};
  // If the local time can't be read, every entry gets an all-zero stamp.
  if (!local) return stamp;
  stamp.tm_sec = static_cast<uInt>(local->tm_sec);
  stamp.tm_min = static_cast<uInt>(local->tm_min);
  stamp.tm_hour = static_cast<uInt>(local->tm_hour);
  stamp.tm_mday = static_cast<uInt>(local->tm_mday);
  stamp.tm_mon = static_cast<uInt>(local->tm_mon);
  // tm_zip takes the full year; the month stays zero-based, as in std::tm.
  stamp.tm_year = static_cast<uInt>(local->tm_year + 1900);
  return stamp;
}

}  // namespace

// The stamp is taken once here, so every entry of the archive shares it; zip_ stays null if the
// file can't be created.
ArchiveWriter::ArchiveWriter(const std::string& archive) : archive_(archive), stamp_(TimeStamp()) {
  const std::wstring wide = platform::ToWideText(archive);
  zip_ = zipOpen2_64(wide.c_str(), APPEND_STATUS_CREATE, nullptr, output_.Functions());
}

ArchiveWriter::~ArchiveWriter() {
  // Finish sets zip_ to null, so the archive is closed only once.
  if (zip_) zipClose(zip_, nullptr);
}

OperationResult ArchiveWriter::AddFolder(const std::string& name) {
  if (!Open(name + "/", kDirectoryAttribute, 0, false, false) || zipCloseFileInZip(zip_) != ZIP_OK) return WriteFailure();
  return OperationResult::Done();
}

OperationResult ArchiveWriter::AddPiece(const std::string& name, const PackPiece& piece) {
  if (piece.first) {
    // Whether the entry needs Zip64 is decided from the whole file's size, because the entry
    // header is written when the first piece opens it.
    if (!Open(name, 0, kPatchDeflateLevel, true, piece.fileSize >= kZip64Threshold)) return WriteFailure();
    entryCrc_ = piece.crc;
    entrySize_ = piece.size;
  } else {
    // crc32_combine needs only the second part's length: the CRC of A followed by B is
    // crc32_combine(crcA, crcB, lengthOfB).
    entryCrc_ = crc32_combine(entryCrc_, piece.crc, static_cast<z_off_t>(piece.size));  // a piece is small
    entrySize_ += piece.size;
  }
  if (zipWriteInFileInZip(zip_, piece.compressed.data(), static_cast<unsigned>(piece.compressed.size())) != ZIP_OK) {
    return WriteFailure();
  }
  // Because the data was written raw, minizip never saw the uncompressed bytes, so the closing
  // call passes the summed size and CRC.
  if (piece.last && zipCloseFileInZipRaw64(zip_, entrySize_, entryCrc_) != ZIP_OK) return WriteFailure();
  return OperationResult::Done();
}

OperationResult ArchiveWriter::Finish() {
  const int closed = zipClose(zip_, nullptr);
  // Set to null whatever the result, so the destructor doesn't close the archive again.
  zip_ = nullptr;
  return closed == ZIP_OK ? OperationResult::Done() : WriteFailure();
}

// `raw`: the data written is deflated already.
bool ArchiveWriter::Open(const std::string& name, unsigned long attributes, int level, bool raw, bool zip64) {
  zip_fileinfo info{};
  info.tmz_date = stamp_;
  info.external_fa = attributes;
  // Level 0 selects method 0 (stored), as folders use; negative window bits mean raw deflate
  // without a zlib header.
  return zipOpenNewFileInZip4_64(zip_, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                 level == 0 ? 0 : Z_DEFLATED, level, raw ? 1 : 0, -MAX_WBITS, DEF_MEM_LEVEL,
                                 Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByWindows, 0, zip64 ? 1 : 0) == ZIP_OK;
}

OperationResult ArchiveWriter::WriteFailure() const { return FileFailure("无法写入补丁文件", archive_); }

}  // namespace velkarn
