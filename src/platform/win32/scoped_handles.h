#pragma once
// Owners for kernel handles, so every early return closes what was opened.

#include <memory>

#include "platform/win32/win32_headers.h"

namespace velkarn::platform::win32 {

struct HandleCloser {
  void operator()(HANDLE h) const noexcept {
    if (h && h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
};
using UniqueHandle = std::unique_ptr<void, HandleCloser>;

struct FindCloser {
  void operator()(HANDLE h) const noexcept {
    if (h && h != INVALID_HANDLE_VALUE) FindClose(h);
  }
};
using UniqueFindHandle = std::unique_ptr<void, FindCloser>;

inline UniqueHandle AdoptHandle(HANDLE h) {
  return UniqueHandle(h == INVALID_HANDLE_VALUE ? nullptr : h);
}

}  // namespace velkarn::platform::win32
