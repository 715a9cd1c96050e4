#pragma once
// Timing for the benchmarks: the median of several rounds, so one slow round (another
// process, a cache miss) doesn't decide the result.

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace velkarn::bench {

// Microseconds per call: `rounds` rounds of `callsPerRound` calls each, the median round.
inline double MedianMicroseconds(const std::function<void()>& action, int rounds, int callsPerRound = 1) {
  std::vector<double> perCall;
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (int call = 0; call < callsPerRound; ++call) action();
    const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
    perCall.push_back(spent.count() / callsPerRound);
  }
  std::sort(perCall.begin(), perCall.end());
  return perCall[perCall.size() / 2];
}

}  // namespace velkarn::bench
