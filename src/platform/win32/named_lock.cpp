#include "platform/named_lock.h"

#include "platform/wide_text.h"
#include "platform/win32/scoped_handles.h"

namespace velkarn::platform {
namespace {

class Win32NamedLock final : public NamedLock {
 public:
  explicit Win32NamedLock(win32::UniqueHandle mutex) : mutex_(std::move(mutex)) {}
  ~Win32NamedLock() override { ReleaseMutex(mutex_.get()); }

 private:
  win32::UniqueHandle mutex_;
};

}  // namespace

std::unique_ptr<NamedLock> TakeNamedLock(const std::string& name) {
  auto mutex = win32::AdoptHandle(CreateMutexW(nullptr, TRUE, ToWideText(name).c_str()));
  // A mutex that exists already belongs to another holder (or to a look at it, which
  // lasts a moment: the caller tries again later).
  if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return nullptr;
  return std::make_unique<Win32NamedLock>(std::move(mutex));
}

bool NamedLockHeld(const std::string& name) {
  auto mutex = win32::AdoptHandle(OpenMutexW(SYNCHRONIZE, FALSE, ToWideText(name).c_str()));
  // A service's mutex may deny a desktop user's opening it: it exists all the same.
  return mutex != nullptr || GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace velkarn::platform
