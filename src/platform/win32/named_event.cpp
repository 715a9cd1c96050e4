/*
 * Creates and probes named Win32 events. A created event stays open only as long as the returned
 * object lives.
 */
#include "platform/named_event.h"

#include "platform/wide_text.h"
#include "platform/win32/scoped_handles.h"

namespace velkarn::platform {
namespace {

class Win32NamedEvent final : public NamedEvent {
 public:
  explicit Win32NamedEvent(win32::UniqueHandle handle) : handle_(std::move(handle)) {}

 private:
  win32::UniqueHandle handle_;
};

}  // namespace

bool NamedEventExists(const std::string& name) {
  // The handle opened just to look is closed again at once by the temporary wrapper.
  return win32::AdoptHandle(OpenEventW(SYNCHRONIZE, FALSE, ToWideText(name).c_str())) != nullptr;
}

std::unique_ptr<NamedEvent> CreateNamedEvent(const std::string& name) {
  // The event is auto-reset and starts unsignalled. The last error is not checked, so a name that
  // already exists also yields an object.
  auto handle = win32::AdoptHandle(CreateEventW(nullptr, FALSE, FALSE, ToWideText(name).c_str()));
  if (!handle) return nullptr;
  return std::make_unique<Win32NamedEvent>(std::move(handle));
}

}  // namespace velkarn::platform
