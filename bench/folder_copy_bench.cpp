// Deploying a zone copies a server package's template of about 200 MB in 5,000 files.
// CopyFolder against the system's own xcopy (started through cmd, as "cmd /c xcopy /E /I
// /Y" would be, output discarded), on the same template in the same run: goal <= 1.2x.
// FolderSize of that template, measured every second while a deployment runs: goal
// <= 100 ms, and its ratio to walking the same tree with the listing the console uses
// elsewhere (ListMatchingEntries, the FindFirstFile family, which gives sizes too).

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_files.h"
#include "bench_timing.h"

#include "platform/file_system.h"
#include "platform/folder_copy.h"
#include "platform/wide_text.h"
#include "util/file_utils.h"

namespace {

constexpr int kFolders = 100;
constexpr int kFiles = 5000;
constexpr int kLargeFiles = 100;          // programs and map data, 1.5 MB each
constexpr std::size_t kLargeBytes = 1536 * 1024;
constexpr std::size_t kSmallBytes = 10 * 1024;  // configuration and script files

using bench::WriteFile;

// 100 folders two levels deep, 5,000 files, about 200 MB.
bool MakeTemplate(const std::string& root) {
  std::string bytes(kLargeBytes, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
  for (int folder = 0; folder < kFolders; ++folder) {
    const std::string path = root + "\\map" + std::to_string(folder / 4) + "\\part" + std::to_string(folder % 4);
    if (!velkarn::CreateDirectoryPath(path)) return false;
  }
  for (int file = 0; file < kFiles; ++file) {
    const int folder = file % kFolders;
    const std::string path = root + "\\map" + std::to_string(folder / 4) + "\\part" + std::to_string(folder % 4) +
                             "\\file" + std::to_string(file) + ".dat";
    if (!WriteFile(path, bytes, file < kLargeFiles ? kLargeBytes : kSmallBytes)) return false;
  }
  return true;
}

// The same walk through the listing of the file-utilities seam (FindFirstFileW), which
// reads each entry's size along with its name: the files it finds.
int WalkWithFindFirstFile(const std::string& folder) {
  int files = 0;
  const auto entries = velkarn::platform::ListMatchingEntries(folder + "\\*");
  if (!entries) return 0;
  for (const auto& entry : *entries) {
    if (entry.name == "." || entry.name == ".." || entry.attributes.link) continue;
    files += entry.attributes.directory ? WalkWithFindFirstFile(folder + "\\" + entry.name) : 1;
  }
  return files;
}

double XcopySeconds(const std::string& source, const std::string& destination) {
  const std::wstring command = L"xcopy /E /I /Y \"" + velkarn::platform::ToWideText(source) + L"\" \"" +
                               velkarn::platform::ToWideText(destination) + L"\" >NUL";
  int status = 0;
  const double microseconds = velkarn::bench::ElapsedMicroseconds([&] { status = _wsystem(command.c_str()); });
  if (status != 0) std::fprintf(stderr, "xcopy ended with %d\n", status);
  return microseconds / 1e6;
}

double CopyFolderSeconds(const std::string& source, const std::string& destination) {
  velkarn::platform::FolderCopyResult result;
  const double microseconds =
      velkarn::bench::ElapsedMicroseconds([&] { result = velkarn::platform::CopyFolder(source, destination); });
  if (!result.ok) std::fprintf(stderr, "CopyFolder failed at %s\n", result.failedPath.c_str());
  return microseconds / 1e6;
}

}  // namespace

int main() {
  const std::string folder = "D:\\velkarn-bench\\folder-copy";
  const std::string source = folder + "\\template";
  velkarn::RemoveDirectoryTree(folder);
  if (!MakeTemplate(source)) {
    std::fprintf(stderr, "cannot write the template below %s\n", folder.c_str());
    return 1;
  }
  const long long templateBytes = velkarn::platform::FolderSize(source);

  // Rounds alternate which copy goes first, so neither always meets the other's
  // write-back; each copy goes into a folder that doesn't exist yet.
  std::vector<double> ratios;
  std::vector<double> xcopyTimes;
  std::vector<double> copyTimes;
  for (int round = 0; round < 3; ++round) {
    const std::string byXcopy = folder + "\\xcopy" + std::to_string(round);
    const std::string byCopyFolder = folder + "\\copy" + std::to_string(round);
    double xcopy = 0;
    double copy = 0;
    if (round % 2 == 0) {
      xcopy = XcopySeconds(source, byXcopy);
      copy = CopyFolderSeconds(source, byCopyFolder);
    } else {
      copy = CopyFolderSeconds(source, byCopyFolder);
      xcopy = XcopySeconds(source, byXcopy);
    }
    if (velkarn::platform::FolderSize(byCopyFolder) != templateBytes ||
        velkarn::platform::FolderSize(byXcopy) != templateBytes) {
      std::fprintf(stderr, "a copy is incomplete\n");
      return 1;
    }
    xcopyTimes.push_back(xcopy);
    copyTimes.push_back(copy);
    ratios.push_back(copy / xcopy);
    velkarn::RemoveDirectoryTree(byXcopy);
    velkarn::RemoveDirectoryTree(byCopyFolder);
  }

  const double sizeMs = velkarn::bench::MedianMicroseconds([&] { velkarn::platform::FolderSize(source); }, 9) / 1e3;
  const double findMs = velkarn::bench::MedianMicroseconds([&] { WalkWithFindFirstFile(source); }, 9) / 1e3;

  std::printf("template of %d files in %d folders, %.1f MB\n", kFiles, kFolders + kFolders / 4,
              static_cast<double>(templateBytes) / 1e6);
  std::printf("CopyFolder: %.2f s, xcopy: %.2f s (medians of 3 rounds)\n", velkarn::bench::Median(copyTimes),
              velkarn::bench::Median(xcopyTimes));
  std::printf("CopyFolder / xcopy: %.2fx (median of the rounds' ratios; goal <= 1.2)\n",
              velkarn::bench::Median(ratios));
  std::printf("FolderSize: %.1f ms (goal <= 100), %.2fx walking the tree with FindFirstFile\n", sizeMs,
              sizeMs / findMs);
  velkarn::RemoveDirectoryTree(folder);
  return 0;
}
