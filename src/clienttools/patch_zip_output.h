#pragma once
// The file functions minizip's writer uses for the patch archive: its own Win32 functions
// with wide paths, with the writes gathered into 1 MiB pieces. The writer puts out each
// entry's header field by field and seeks back to fill in the checksum and sizes; a seek
// that stays within the gathered bytes only moves within them, so a small entry costs no
// system call of its own.

#include <minizip/ioapi.h>

#include <vector>

namespace velkarn {

class BufferedZipOutput {
 public:
  BufferedZipOutput();
  BufferedZipOutput(const BufferedZipOutput&) = delete;
  BufferedZipOutput& operator=(const BufferedZipOutput&) = delete;

  // For zipOpen2_64; valid while this object lives, for one archive at a time.
  zlib_filefunc64_def* Functions() { return &functions_; }

 private:
  static voidpf Open(voidpf opaque, const void* path, int mode);
  static uLong Read(voidpf opaque, voidpf stream, void* buffer, uLong size);
  static uLong Write(voidpf opaque, voidpf stream, const void* bytes, uLong size);
  static ZPOS64_T Tell(voidpf opaque, voidpf stream);
  static long Seek(voidpf opaque, voidpf stream, ZPOS64_T offset, int origin);
  static int Close(voidpf opaque, voidpf stream);
  static int Error(voidpf opaque, voidpf stream);

  // Writes the gathered bytes out; false once any write failed.
  bool Flush();

  zlib_filefunc64_def inner_{};
  zlib_filefunc64_def functions_{};
  voidpf stream_ = nullptr;
  std::vector<char> pending_;  // the bytes from flushedBytes_ on, not yet written out
  std::size_t cursor_ = 0;     // where in pending_ the next write goes
  ZPOS64_T flushedBytes_ = 0;  // the file position pending_ starts at
  bool failed_ = false;
};

}  // namespace velkarn
