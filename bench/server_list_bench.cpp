// Loading and saving a Server.dat of 5 editions x 200 big zones x 100 small zones, each as
// a ratio to copying the same number of bytes once (memcpy into a buffer allocated and
// touched beforehand). Goals: load <= 5x, save <= 5x. Also prints the heap that each takes
// at its peak, counted by the replaced operator new below, against the loaded model's size.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "clienttools/server_list_codec.h"

namespace {

// Heap bytes in use and their peak, for every allocation of the program.
std::size_t heapInUse = 0;
std::size_t heapPeak = 0;
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) {
  void* block = std::malloc(size + kHeader);
  if (!block) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  heapInUse += size;
  heapPeak = std::max(heapPeak, heapInUse);
  return static_cast<char*>(block) + kHeader;
}

void Release(void* pointer) {
  if (!pointer) return;
  void* block = static_cast<char*>(pointer) - kHeader;
  heapInUse -= *static_cast<std::size_t*>(block);
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* pointer) noexcept { Release(pointer); }
void operator delete[](void* pointer) noexcept { Release(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Release(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Release(pointer); }

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 15;

// Median of kRounds timings of `timed`, in milliseconds; `prepare` and `cleanUp` run
// around each timing, outside it.
template <typename Prepare, typename Timed, typename CleanUp>
double MedianMilliseconds(Prepare prepare, Timed timed, CleanUp cleanUp) {
  double rounds[kRounds];
  for (double& round : rounds) {
    prepare();
    const auto start = Clock::now();
    timed();
    round = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    cleanUp();
  }
  std::sort(rounds, rounds + kRounds);
  return rounds[kRounds / 2];
}

velkarn::ServerList BenchList() {
  velkarn::ServerList list;
  for (int e = 1; e <= 5; ++e) {
    velkarn::ServerListEdition& edition = list.editions.emplace_back();
    for (int b = 1; b <= 200; ++b) {
      velkarn::BigZone& bigZone = edition.bigZones.emplace_back();
      bigZone.name = "电信大区" + std::to_string(b);
      for (int s = 1; s <= 100; ++s) {
        const std::string host = "192.168." + std::to_string(b) + "." + std::to_string(s);
        bigZone.smallZones.push_back(velkarn::SmallZone{{
            "魔域" + std::to_string(b * 100 + s) + "区",
            "魔域",
            host + ":9958",
            host + ":9528",
            "127.0.0.1:8900",
            std::to_string(150 + s),
            host,
        }});
      }
    }
  }
  return list;
}

}  // namespace

int main() {
  const velkarn::ServerList model = BenchList();
  const std::string bytes = velkarn::SaveServerList(model);
  const std::size_t size = bytes.size();

  std::vector<char> buffer(size, 1);
  const double copy = MedianMilliseconds(
      [] {}, [&] { std::memcpy(buffer.data(), bytes.data(), size); }, [] {});

  // Heap counts: `base` before each timing, the peak above it, what stays after it.
  std::size_t base = 0, loadPeak = 0, modelBytes = 0, savePeak = 0;
  velkarn::ServerList list;
  const double load = MedianMilliseconds(
      [&] { base = heapPeak = heapInUse; },
      [&] { velkarn::LoadServerList(bytes, list); },
      [&] {
        loadPeak = heapPeak - base;
        modelBytes = heapInUse - base;
        list = velkarn::ServerList();
      });

  std::string saved;
  const double save = MedianMilliseconds(
      [&] { base = heapPeak = heapInUse; },
      [&] { saved = velkarn::SaveServerList(model); },
      [&] {
        savePeak = heapPeak - base;
        if (saved != bytes) std::abort();
        saved = std::string();
      });

  velkarn::ServerList check;
  if (velkarn::LoadServerList(bytes, check).damagePosition != 0 || !(check == model)) {
    std::fprintf(stderr, "the loaded list differs from the saved one\n");
    return 1;
  }
  std::printf("Server.dat of 5 editions x 200 big zones x 100 small zones, %zu bytes\n", size);
  std::printf("baseline, memcpy of %zu bytes into a touched buffer: %.2f ms\n", size, copy);
  std::printf("load: %.2f ms, %.2fx (goal <= 5); heap at peak %.1f MB, model %.1f MB\n", load,
              load / copy, loadPeak / 1e6, modelBytes / 1e6);
  std::printf("save: %.2f ms, %.2fx (goal <= 5); heap at peak %.1f MB, file %.1f MB\n", save,
              save / copy, savePeak / 1e6, size / 1e6);
  return 0;
}
