#pragma once
// Writing the files of a benchmark's template folder.

#include <cstdio>
#include <memory>
#include <string>

#include "platform/wide_text.h"

namespace bench {

// Writes the first `size` bytes of `bytes` as the file `path` (GBK).
inline bool WriteFile(const std::string& path, const std::string& bytes, std::size_t size) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(_wfopen(velkarn::platform::ToWideText(path).c_str(), L"wb"),
                                             std::fclose);
  return file && std::fwrite(bytes.data(), 1, size, file.get()) == size;
}

}  // namespace bench
