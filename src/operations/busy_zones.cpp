/*
 * Keeps busy zone names in a set guarded by a mutex. TryHold adds the name and returns a Hold
 * whose destructor removes it.
 */
#include "operations/busy_zones.h"

namespace velkarn {

BusyZones::Hold::~Hold() {
  // A moved-from Hold has no owner and removes nothing.
  if (!owner_) return;
  const std::lock_guard lock(owner_->mutex_);
  owner_->busy_.erase(zone_);
}

std::optional<BusyZones::Hold> BusyZones::TryHold(std::string_view zone) {
  const std::lock_guard lock(mutex_);
  if (!busy_.emplace(zone).second) return std::nullopt;
  return Hold(*this, std::string(zone));
}

bool BusyZones::IsBusy(std::string_view zone) const {
  const std::lock_guard lock(mutex_);
  return busy_.contains(zone);
}

}  // namespace velkarn
