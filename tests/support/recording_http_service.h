#pragma once
// An HTTP service on 127.0.0.1 inside the test program, for what the program sends out
// (notifications): it keeps every request it receives and answers each with the next
// status of a list (the last one again once the list is used up).

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace velkarn::testing {

struct ReceivedRequest {
  std::string requestLine;  // "POST /hook?token=1 HTTP/1.1"
  std::string headers;
  std::string body;
};

class RecordingHttpService {
 public:
  explicit RecordingHttpService(std::vector<int> statuses = {200});
  ~RecordingHttpService();
  RecordingHttpService(const RecordingHttpService&) = delete;
  RecordingHttpService& operator=(const RecordingHttpService&) = delete;

  // "http://127.0.0.1:<port><path>".
  std::string Url(const std::string& path) const;
  // The requests so far, once there are at least `count` or `milliseconds` have passed.
  std::vector<ReceivedRequest> WaitFor(std::size_t count, int milliseconds);

 private:
  void Serve();

  std::uintptr_t listener_;
  int port_ = 0;
  std::vector<int> statuses_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<ReceivedRequest> requests_;
  std::thread server_;
};

}  // namespace velkarn::testing
