#pragma once
// A named lock held by one process at a time, seen by the other processes of the machine
// (a service's and a desktop's alike).

#include <memory>
#include <string>

namespace velkarn::platform {

// Held until destroyed.
class NamedLock {
 public:
  virtual ~NamedLock() = default;
};

// Takes the lock; nullptr when another holder has it or it can't be made.
std::unique_ptr<NamedLock> TakeNamedLock(const std::string& name);

// Whether anyone, this process included, holds the lock now.
bool NamedLockHeld(const std::string& name);

}  // namespace velkarn::platform
