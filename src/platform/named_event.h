#pragma once
// Named system events, for the console's single-instance marker.

#include <memory>
#include <string>

namespace velkarn::platform {

// An auto-reset, initially non-signalled named event, held until destroyed.
class NamedEvent {
 public:
  virtual ~NamedEvent() = default;
};

// Whether an event of that name exists (some process holds it).
bool NamedEventExists(const std::string& name);

// Creates the event, or opens it when it exists; nullptr when neither works.
std::unique_ptr<NamedEvent> CreateNamedEvent(const std::string& name);

}  // namespace velkarn::platform
