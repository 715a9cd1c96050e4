#pragma once
// The file functions minizip's writer uses for the patch archive: its own Win32 functions
// with wide paths, with the writes gathered into 1 MiB pieces. The writer puts out each
// entry's header field by field and seeks back to fill in the checksum and sizes; under
// Wine each of those small writes is a call of its own, which made the system calls, not
// the compression, most of the packing time.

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
  std::vector<char> pending_;
  ZPOS64_T flushedBytes_ = 0;  // the file position after the bytes written out
  bool failed_ = false;
};

}  // namespace velkarn
