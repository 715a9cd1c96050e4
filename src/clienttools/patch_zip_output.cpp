#include "clienttools/patch_zip_output.h"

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
  functions_ = {Open, Read, Write, Tell, Seek, Close, Error, this};
  pending_.reserve(kPieceBytes);
}

voidpf BufferedZipOutput::Open(voidpf opaque, const void* path, int mode) {
  BufferedZipOutput& self = Self(opaque);
  self.stream_ = self.inner_.zopen64_file(self.inner_.opaque, path, mode);
  self.pending_.clear();
  self.flushedBytes_ = 0;
  self.failed_ = false;
  return self.stream_ ? &self : nullptr;
}

uLong BufferedZipOutput::Read(voidpf opaque, voidpf, void* buffer, uLong size) {
  BufferedZipOutput& self = Self(opaque);
  if (!self.Flush()) return 0;
  const uLong got = self.inner_.zread_file(self.inner_.opaque, self.stream_, buffer, size);
  self.flushedBytes_ += got;
  return got;
}

uLong BufferedZipOutput::Write(voidpf opaque, voidpf, const void* bytes, uLong size) {
  BufferedZipOutput& self = Self(opaque);
  if (self.pending_.size() + size > kPieceBytes && !self.Flush()) return 0;
  if (size >= kPieceBytes) {
    const uLong written = self.inner_.zwrite_file(self.inner_.opaque, self.stream_, bytes, size);
    self.flushedBytes_ += written;
    if (written != size) self.failed_ = true;
    return written;
  }
  const char* begin = static_cast<const char*>(bytes);
  self.pending_.insert(self.pending_.end(), begin, begin + size);
  return size;
}

ZPOS64_T BufferedZipOutput::Tell(voidpf opaque, voidpf) {
  const BufferedZipOutput& self = Self(opaque);
  return self.flushedBytes_ + self.pending_.size();
}

long BufferedZipOutput::Seek(voidpf opaque, voidpf, ZPOS64_T offset, int origin) {
  BufferedZipOutput& self = Self(opaque);
  if (!self.Flush() || self.inner_.zseek64_file(self.inner_.opaque, self.stream_, offset, origin) != 0) return -1;
  self.flushedBytes_ = self.inner_.ztell64_file(self.inner_.opaque, self.stream_);
  return 0;
}

int BufferedZipOutput::Close(voidpf opaque, voidpf) {
  BufferedZipOutput& self = Self(opaque);
  const bool flushed = self.Flush();
  const int closed = self.inner_.zclose_file(self.inner_.opaque, self.stream_);
  self.stream_ = nullptr;
  return flushed ? closed : -1;
}

int BufferedZipOutput::Error(voidpf opaque, voidpf) {
  BufferedZipOutput& self = Self(opaque);
  return self.failed_ ? 1 : self.inner_.zerror_file(self.inner_.opaque, self.stream_);
}

bool BufferedZipOutput::Flush() {
  if (failed_) return false;
  if (pending_.empty()) return true;
  const uLong size = static_cast<uLong>(pending_.size());
  const uLong written = inner_.zwrite_file(inner_.opaque, stream_, pending_.data(), size);
  flushedBytes_ += written;
  pending_.clear();
  if (written != size) failed_ = true;
  return !failed_;
}

}  // namespace velkarn
