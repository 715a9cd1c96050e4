#pragma once
// Zones an operation is working on. While one runs (its pauses keep the windows live, and
// later ones run on worker threads), nothing may start it or another operation on the
// same zone again: a second save would write the files twice, a delete would pull the
// folder from under a write.

#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace velkarn {

class BusyZones {
 public:
  // Marks a zone busy for as long as it lives.
  class Hold {
   public:
    Hold(Hold&& other) noexcept : owner_(other.owner_), zone_(std::move(other.zone_)) { other.owner_ = nullptr; }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    Hold& operator=(Hold&&) = delete;
    ~Hold();

   private:
    friend class BusyZones;
    Hold(BusyZones& owner, std::string zone) : owner_(&owner), zone_(std::move(zone)) {}
    BusyZones* owner_;
    std::string zone_;
  };

  // A hold on the zone (its section name), or nullopt while another operation holds it.
  std::optional<Hold> TryHold(std::string_view zone);
  bool IsBusy(std::string_view zone) const;

 private:
  mutable std::mutex mutex_;
  std::set<std::string, std::less<>> busy_;
};

// What the operator reads when a zone is busy.
inline constexpr const char* kZoneBusyText = "该区正在执行其它操作，请等它完成后再试。";

}  // namespace velkarn
