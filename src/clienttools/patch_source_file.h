#pragma once
// A file read for the patch archive through minizip's own Win32 file functions (wide
// paths), closed at the end.

#include <minizip/ioapi.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/wide_text.h"

namespace velkarn {

class SourceFile {
 public:
  SourceFile(const zlib_filefunc64_def& functions, const std::string& path) : functions_(functions) {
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
  std::size_t Read(char* buffer, std::size_t size) {
    return functions_.zread_file(functions_.opaque, stream_, buffer, static_cast<uLong>(size));
  }
  bool Failed() const { return functions_.zerror_file(functions_.opaque, stream_) != 0; }

 private:
  const zlib_filefunc64_def& functions_;
  voidpf stream_ = nullptr;
};

}  // namespace velkarn
