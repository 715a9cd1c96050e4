// One download over HTTP, run by bench/package_bench.sh, which compares the two ways:
//   download_once.exe product ADDRESS FILE   DownloadFile into FILE, as the download window does
//   download_once.exe bare ADDRESS           the floor: WinINet's reads of 10240 bytes, kept nowhere
// Prints "seconds=S bytes=N peak_working_set=B peak_private=B" on one line; exit code 1
// when the download failed.

#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>
#include <wininet.h>

#include "bench_timing.h"
#include "process_memory.h"

#include "packages/download_file.h"
#include "platform/wide_text.h"

namespace {

// The same session and request flags as the package downloader, with no headers of its own.
bool BareDownload(const wchar_t* address, std::uint64_t& bytes) {
  HINTERNET session =
      InternetOpenW(L"Agent", INTERNET_OPEN_TYPE_PRECONFIG_WITH_NO_AUTOPROXY, nullptr, nullptr, 0);
  if (!session) return false;
  HINTERNET request = InternetOpenUrlW(
      session, address, nullptr, 0,
      INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE, 0);
  bool done = false;
  if (request) {
    std::vector<char> buffer(velkarn::kDownloadChunkBytes);
    for (;;) {
      DWORD got = 0;
      if (!InternetReadFile(request, buffer.data(), static_cast<DWORD>(buffer.size()), &got)) break;
      if (got == 0) {
        done = true;
        break;
      }
      bytes += got;
    }
    InternetCloseHandle(request);
  }
  InternetCloseHandle(session);
  return done;
}

bool ProductDownload(const std::wstring& address, const std::wstring& file, std::uint64_t& bytes) {
  const velkarn::OperationResult result = velkarn::DownloadFile(
      velkarn::platform::FromWideText(address), velkarn::platform::FromWideText(file),
      [&](const velkarn::DownloadProgress& progress) {
        bytes = static_cast<std::uint64_t>(progress.received);
        return true;
      });
  return result.IsDone();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace velkarn;
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  if (!((mode == L"product" && argc == 4) || (mode == L"bare" && argc == 3))) {
    std::fprintf(stderr, "usage: download_once.exe product ADDRESS FILE | bare ADDRESS\n");
    return 64;
  }
  std::uint64_t bytes = 0;
  bool done = false;
  const double micros = bench::ElapsedMicroseconds([&] {
    done = mode == L"bare" ? BareDownload(argv[2], bytes) : ProductDownload(argv[2], argv[3], bytes);
  });
  if (!done) {
    std::fprintf(stderr, "download failed after %llu bytes\n", static_cast<unsigned long long>(bytes));
    return 1;
  }
  const bench::PeakMemory peak = bench::PeakMemoryOfThisProcess();
  std::printf("seconds=%.3f bytes=%llu peak_working_set=%llu peak_private=%llu\n", micros / 1e6,
              static_cast<unsigned long long>(bytes),
              static_cast<unsigned long long>(peak.workingSetBytes),
              static_cast<unsigned long long>(peak.privateBytes));
  return 0;
}
