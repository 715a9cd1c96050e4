#pragma once
// A worker that calls `poll` every `intervalMs` (the first time after one interval) until
// it is destroyed. Its Wait, which the poll is given, is a pause that ends early when the
// worker is being stopped, so a poll that waits inside never holds up closing the program.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace velkarn {

class PollingThread {
 public:
  PollingThread(int intervalMs, std::function<void(PollingThread& self)> poll);
  ~PollingThread();
  PollingThread(const PollingThread&) = delete;
  PollingThread& operator=(const PollingThread&) = delete;

  // Waits up to `milliseconds`; false when the worker is being stopped.
  bool Wait(int milliseconds);

 private:
  std::mutex mutex_;
  std::condition_variable stop_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace velkarn
