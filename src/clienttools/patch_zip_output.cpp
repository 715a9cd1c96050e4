/*
 * Wraps minizip's wide-path Win32 file functions in a write buffer for the archive writer. Each
 * callback reaches this object through the opaque pointer. Bytes gather in pending_, which starts
 * at file position flushedBytes_, and cursor_ marks where the next write lands, so Tell and seeks
 * within the gathered bytes make no system call. Reads, seeks outside the buffer and Close flush
 * first. A failed write stays recorded in failed_ and is reported through Error.
 */
#include "clienttools/patch_zip_output.h"

#include <algorithm>
#include <cstring>

// minizip's Win32 file functions with wide (UTF-16) paths. Declared here because their
// header includes <windows.h>, which only platform/win32 may include.
extern "C" void fill_win32_filefunc64W(zlib_filefunc64_def* functions);

namespace velkarn {
namespace {

constexpr std::size_t kPieceBytes = 1 << 20;

BufferedZipOutput& Self(voidpf opaque) { return *static_cast<BufferedZipOutput*>(opaque); }

}  // namespace

BufferedZipOutput::BufferedZipOutput() {
  fill_win32_filefunc64W(&inner_);
  // The opaque field is this, so the object must stay put while minizip uses functions_; copying
  // is deleted.
  functions_ = {Open, Read, Write, Tell, Seek, Close, Error, this};
  pending_.reserve(kPieceBytes);
}

voidpf BufferedZipOutput::Open(voidpf opaque, const void* path, int mode) {
  BufferedZipOutput& self = Self(opaque);
  // The buffer state is reset, so a later archive opened through the same object starts at
  // position 0 with no old failure.
  self.stream_ = self.inner_.zopen64_file(self.inner_.opaque, path, mode);
  self.pending_.clear();
  self.cursor_ = 0;
  self.flushedBytes_ = 0;
  self.failed_ = false;
  return self.stream_ ? &self : nullptr;
}

uLong BufferedZipOutput::Read(voidpf opaque, voidpf, void* buffer, uLong size) {
  BufferedZipOutput& self = Self(opaque);
  // Flushing first makes the file hold every written byte and stand at the position Tell reports.
  if (!self.Flush()) return 0;
  const uLong got = self.inner_.zread_file(self.inner_.opaque, self.stream_, buffer, size);
  self.flushedBytes_ += got;
  return got;
}

uLong BufferedZipOutput::Write(voidpf opaque, voidpf, const void* bytes, uLong size) {
  BufferedZipOutput& self = Self(opaque);
  const char* begin = static_cast<const char*>(bytes);
  // The buffer is flushed early only when appending at its end. For example, 1,000,000 pending
  // bytes plus a 100,000-byte write exceed 1,048,576, so they are written out.
  if (self.cursor_ == self.pending_.size() && self.pending_.size() + size > kPieceBytes) {
    if (!self.Flush()) return 0;
    if (size >= kPieceBytes) {
      const uLong written = self.inner_.zwrite_file(self.inner_.opaque, self.stream_, bytes, size);
      self.flushedBytes_ += written;
      if (written != size) self.failed_ = true;
      return written;
    }
  }
  // Over gathered bytes first (after a seek back), then after them.
  const std::size_t over = std::min<std::size_t>(size, self.pending_.size() - self.cursor_);
  // Example: with 10 pending bytes, cursor 4 and an 8-byte write, 6 bytes are overwritten, 2 are
  // appended and the cursor moves to 12.
  std::memcpy(self.pending_.data() + self.cursor_, begin, over);
  self.pending_.insert(self.pending_.end(), begin + over, begin + size);
  self.cursor_ += size;
  return size;
}

ZPOS64_T BufferedZipOutput::Tell(voidpf opaque, voidpf) {
  const BufferedZipOutput& self = Self(opaque);
  return self.flushedBytes_ + self.cursor_;
}

long BufferedZipOutput::Seek(voidpf opaque, voidpf, ZPOS64_T offset, int origin) {
  BufferedZipOutput& self = Self(opaque);
  if (origin != ZLIB_FILEFUNC_SEEK_END) {
    const ZPOS64_T target = origin == ZLIB_FILEFUNC_SEEK_SET ? offset : self.flushedBytes_ + self.cursor_ + offset;
    // For example, with flushedBytes_ 4096 and 30 pending bytes, a target of 4100 only sets
    // cursor_ to 4.
    if (target >= self.flushedBytes_ && target <= self.flushedBytes_ + self.pending_.size()) {
      self.cursor_ = static_cast<std::size_t>(target - self.flushedBytes_);
      return 0;
    }
    // The target becomes absolute because Flush moves the file position that a relative offset was
    // measured from.
    offset = target;
    origin = ZLIB_FILEFUNC_SEEK_SET;
  }
  if (!self.Flush() || self.inner_.zseek64_file(self.inner_.opaque, self.stream_, offset, origin) != 0) return -1;
  self.flushedBytes_ = self.inner_.ztell64_file(self.inner_.opaque, self.stream_);
  return 0;
}

int BufferedZipOutput::Close(voidpf opaque, voidpf) {
  BufferedZipOutput& self = Self(opaque);
  const bool flushed = self.Flush();
  const int closed = self.inner_.zclose_file(self.inner_.opaque, self.stream_);
  self.stream_ = nullptr;
  // The stream is closed even after a failed flush; -1 reports the lost bytes.
  return flushed ? closed : -1;
}

int BufferedZipOutput::Error(voidpf opaque, voidpf) {
  BufferedZipOutput& self = Self(opaque);
  return self.failed_ ? 1 : self.inner_.zerror_file(self.inner_.opaque, self.stream_);
}

// Writes the gathered bytes and leaves the file position where the cursor stood.
bool BufferedZipOutput::Flush() {
  if (failed_) return false;
  if (pending_.empty()) return true;
  const uLong size = static_cast<uLong>(pending_.size());
  if (inner_.zwrite_file(inner_.opaque, stream_, pending_.data(), size) != size) failed_ = true;
  // All pending bytes are written, then the file seeks back to the cursor so that the next write
  // overwrites from there.
  if (!failed_ && cursor_ != pending_.size() &&
      inner_.zseek64_file(inner_.opaque, stream_, flushedBytes_ + cursor_, ZLIB_FILEFUNC_SEEK_SET) != 0) {
    failed_ = true;
  }
  flushedBytes_ += cursor_;
  pending_.clear();
  cursor_ = 0;
  return !failed_;
}

}  // namespace velkarn
