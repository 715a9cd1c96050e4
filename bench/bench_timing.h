#pragma once
// Timing for the benchmarks: the median of several rounds, so one slow round (another
// process, a cache miss) doesn't decide the result.

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace velkarn::bench {

// Microseconds that one call of `action` takes. A template, not std::function: a benchmark
// that counts the heap around the call must not see the wrapper's allocation.
template <typename Action>
double ElapsedMicroseconds(Action&& action) {
  const auto start = std::chrono::steady_clock::now();
  action();
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Microseconds per call: `rounds` rounds of `callsPerRound` calls each, the median round.
inline double MedianMicroseconds(const std::function<void()>& action, int rounds, int callsPerRound = 1) {
  std::vector<double> perCall;
  for (int round = 0; round < rounds; ++round) {
    perCall.push_back(ElapsedMicroseconds([&] {
      for (int call = 0; call < callsPerRound; ++call) action();
    }) / callsPerRound);
  }
  return Median(std::move(perCall));
}

}  // namespace velkarn::bench
