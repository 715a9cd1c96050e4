/*
 * Runs the poll on a thread of its own. The destructor sets stopping_ under the mutex and
 * notifies, so a pending Wait returns false at once and the loop ends before join.
 */
#include "operations/polling_thread.h"

#include <chrono>

namespace velkarn {

PollingThread::PollingThread(int intervalMs, std::function<void(PollingThread& self)> poll)
    : thread_([this, intervalMs, poll = std::move(poll)] {
        while (Wait(intervalMs)) poll(*this);
      }) {}

PollingThread::~PollingThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  stop_.notify_all();
  thread_.join();
}

bool PollingThread::Wait(int milliseconds) {
  std::unique_lock lock(mutex_);
  // wait_for returns the predicate, true once stopping, so the negation is false.
  return !stop_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stopping_; });
}

}  // namespace velkarn
