// Loading and saving a Server.dat of 5 editions x 200 big zones x 100 small zones, each as
// a ratio to moving the same number of bytes once in the same run:
//  - reading: the file's bytes read from disk (warm cache) into a new string, the step the
//    file layer takes before loading; writing: the bytes written to a new file;
//  - and, stricter, memcpy into a buffer allocated and touched beforehand.
// Goals, for the native build: load <= 5x reading, save <= 5x writing. Under Wine both
// sides are dominated by page faults on freshly allocated memory, which Wine's heap takes
// for every large block: the Windows build's figures are printed for information. The
// rounds interleave the five timings so that they share the machine's load. Also prints
// the heap each takes at its peak, counted by the replaced operator new below, against the
// model's and the file's size.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "bench_timing.h"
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

using velkarn::bench::Median;
constexpr int kRounds = 15;

template <typename Action>
double Milliseconds(Action&& action) {
  return velkarn::bench::ElapsedMicroseconds(action) / 1000.0;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

std::string ReadFile(const std::string& path, std::size_t size) {
  std::string bytes(size, '\0');
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    bytes.resize(std::fread(bytes.data(), 1, size, file));
    std::fclose(file);
  }
  return bytes;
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
        bigZone.AddSmallZone(velkarn::SmallZone{{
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
  const auto folder = std::filesystem::temp_directory_path();
  const std::string readPath = (folder / "velkarn-server-list-bench-read.dat").string();
  const std::string writePath = (folder / "velkarn-server-list-bench-write.dat").string();
  if (!WriteFile(readPath, bytes)) {
    std::fprintf(stderr, "cannot write %s\n", readPath.c_str());
    return 1;
  }

  std::vector<char> buffer(size, 1);
  std::vector<double> copy, read, write, load, save;
  std::size_t loadPeak = 0, modelBytes = 0, savePeak = 0;
  for (int round = 0; round < kRounds; ++round) {
    copy.push_back(Milliseconds([&] { std::memcpy(buffer.data(), bytes.data(), size); }));
    read.push_back(Milliseconds([&] {
      if (ReadFile(readPath, size).size() != size) std::abort();
    }));
    write.push_back(Milliseconds([&] {
      if (!WriteFile(writePath, bytes)) std::abort();
    }));

    // Heap counts: `base` before each timing, the peak above it, what stays after it.
    velkarn::ServerList list;
    std::size_t base = heapPeak = heapInUse;
    load.push_back(Milliseconds([&] { velkarn::LoadServerList(bytes, list); }));
    loadPeak = heapPeak - base;
    modelBytes = heapInUse - base;
    if (!(list == model)) std::abort();
    list = velkarn::ServerList();

    std::string saved;
    base = heapPeak = heapInUse;
    save.push_back(Milliseconds([&] { saved = velkarn::SaveServerList(model); }));
    savePeak = heapPeak - base;
    if (saved != bytes) std::abort();
  }
  std::filesystem::remove(readPath);
  std::filesystem::remove(writePath);

  const double copyMs = Median(copy), readMs = Median(read), writeMs = Median(write);
  const double loadMs = Median(load), saveMs = Median(save);
  std::printf("Server.dat of 5 editions x 200 big zones x 100 small zones: %zu bytes\n", size);
  std::printf("baselines, medians of %d rounds: reading the file %.2f ms, writing it %.2f ms, "
              "memcpy into a touched buffer %.2f ms\n", kRounds, readMs, writeMs, copyMs);
  std::printf("load: %.2f ms = %.2fx reading (goal <= 5 in the native build), %.1fx memcpy; "
              "heap at peak %.1f MB for a model of %.1f MB\n",
              loadMs, loadMs / readMs, loadMs / copyMs, loadPeak / 1e6, modelBytes / 1e6);
  std::printf("save: %.2f ms = %.2fx writing (goal <= 5 in the native build), %.1fx memcpy; "
              "heap at peak %.1f MB for a file of %.1f MB\n",
              saveMs, saveMs / writeMs, saveMs / copyMs, savePeak / 1e6, size / 1e6);
  return 0;
}
