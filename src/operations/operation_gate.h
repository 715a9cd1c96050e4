#pragma once
// A gate that lets one operation of a kind run at a time: the operation takes the turn
// and holds it until it ends; a second one finds the gate taken and is refused.

#include <atomic>
#include <optional>

namespace velkarn {

class OperationGate {
 public:
  class Turn {
   public:
    Turn(Turn&& other) noexcept : gate_(other.gate_) { other.gate_ = nullptr; }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    Turn& operator=(Turn&&) = delete;
    ~Turn() {
      if (gate_) gate_->taken_ = false;
    }

   private:
    friend class OperationGate;
    explicit Turn(OperationGate& gate) : gate_(&gate) {}
    OperationGate* gate_;
  };

  // The turn, or nullopt while another operation holds it.
  std::optional<Turn> TryTake() {
    if (taken_.exchange(true)) return std::nullopt;
    return Turn(*this);
  }

 private:
  std::atomic<bool> taken_{false};
};

}  // namespace velkarn
