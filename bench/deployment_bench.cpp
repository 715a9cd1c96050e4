// A zone deployment copies the template into the staging folder and puts it in the zone
// directory's place by renames. Against a plain CopyFolder of the same template into a
// new folder, in the same run: goal <= 1.05x for a first deployment. A redeployment
// (copy, renames, deletion of the old directory) against what replacing the folder took
// before staging (deletion, then the copy): goal <= 1.05x too. The package label names no
// configuration writer, so both sides do only the folder work.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_timing.h"

#include "deploy/folder_operations.h"
#include "deploy/zone_deployment.h"
#include "operations/silent_host.h"
#include "platform/folder_copy.h"
#include "platform/wide_text.h"
#include "util/file_utils.h"
#include "zoneconfig/zone_config_options.h"

namespace {

constexpr int kFolders = 60;
constexpr int kFiles = 3000;
constexpr int kLargeFiles = 60;  // programs and map data, 1.5 MB each
constexpr std::size_t kLargeBytes = 1536 * 1024;
constexpr std::size_t kSmallBytes = 10 * 1024;

bool WriteFile(const std::string& path, const std::string& bytes, std::size_t size) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(_wfopen(velkarn::platform::ToWideText(path).c_str(), L"wb"),
                                             std::fclose);
  return file && std::fwrite(bytes.data(), 1, size, file.get()) == size;
}

// 60 folders, 3,000 files, about 120 MB, and the zone's Gameserver\config.ini.
bool MakeTemplate(const std::string& root) {
  std::string bytes(kLargeBytes, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
  for (int folder = 0; folder < kFolders; ++folder) {
    if (!velkarn::CreateDirectoryPath(root + "\\part" + std::to_string(folder))) return false;
  }
  // The file that makes a zone deployed, so that the second deployment is a redeployment.
  const std::string gameServer = root + "\\Gameserver";
  if (!velkarn::CreateDirectoryPath(gameServer) || !WriteFile(gameServer + "\\config.ini", "[cfg]", 5)) return false;
  for (int file = 0; file < kFiles; ++file) {
    const std::string path =
        root + "\\part" + std::to_string(file % kFolders) + "\\file" + std::to_string(file) + ".dat";
    if (!WriteFile(path, bytes, file < kLargeFiles ? kLargeBytes : kSmallBytes)) return false;
  }
  return true;
}

class NoWatch final : public velkarn::DeploymentWatch {
 public:
  void Started(const velkarn::DeploymentProgress&) override {}
  void Ended() override {}
};

struct Bench {
  velkarn::ServerLayout layout;
  velkarn::ZoneDeploymentTarget target{{"1", "1区"}, "top1"};
  velkarn::FixedZoneConfigOptions options{"127.0.0.1", "127.0.0.1", false, false};
  velkarn::SilentHost host{true};
  NoWatch watch;

  std::string Zone() const { return layout.GameServerFolder() + "\\1区"; }

  double DeploySeconds() {
    velkarn::OperationResult result;
    const double microseconds = velkarn::bench::ElapsedMicroseconds(
        [&] { result = velkarn::RunZoneDeployment(layout, target, options, host, watch); });
    if (!result.IsDone()) std::fprintf(stderr, "the deployment failed: %s\n", result.reason.c_str());
    return microseconds / 1e6;
  }

  double CopySeconds(const std::string& destination) {
    velkarn::platform::FolderCopyResult result;
    const double microseconds = velkarn::bench::ElapsedMicroseconds(
        [&] { result = velkarn::platform::CopyFolder(velkarn::ProgramTemplateFolder(layout), destination); });
    if (!result.ok) std::fprintf(stderr, "CopyFolder failed at %s\n", result.failedPath.c_str());
    return microseconds / 1e6;
  }

  // Replacing a deployed folder before staging: deleting it, then copying into it.
  double ReplaceInPlaceSeconds(const std::string& folder) {
    return velkarn::bench::ElapsedMicroseconds([&] {
             velkarn::EmptyFolderBelow(folder, layout.GameServerFolder());
             CopySeconds(folder);
           }) /
           1e6;
  }
};

}  // namespace

int main() {
  const std::string root = "D:\\velkarn-bench\\deployment";
  velkarn::RemoveDirectoryTree(root);
  Bench bench{{root + "\\VARazore", root + "\\MySQL"}};
  if (!MakeTemplate(velkarn::ProgramTemplateFolder(bench.layout)) ||
      !velkarn::CreateDirectoryPath(bench.layout.ConfigFolder())) {
    std::fprintf(stderr, "cannot write the template below %s\n", root.c_str());
    return 1;
  }
  const long long templateBytes = velkarn::MeasureFolder(velkarn::ProgramTemplateFolder(bench.layout));

  // Rounds alternate which side goes first, so neither always meets the other's write-back.
  std::vector<double> firstRatios, redeployRatios, deployTimes, copyTimes;
  for (int round = 0; round < 3; ++round) {
    const std::string copied = bench.layout.GameServerFolder() + "\\copy" + std::to_string(round);
    velkarn::RemoveDirectoryTree(bench.Zone());
    velkarn::CreateDirectoryPath(bench.Zone());
    double deploy = 0;
    double copy = 0;
    if (round % 2 == 0) {
      deploy = bench.DeploySeconds();
      copy = bench.CopySeconds(copied);
    } else {
      copy = bench.CopySeconds(copied);
      deploy = bench.DeploySeconds();
    }
    if (velkarn::MeasureFolder(bench.Zone()) != templateBytes || velkarn::MeasureFolder(copied) != templateBytes) {
      std::fprintf(stderr, "a copy is incomplete\n");
      return 1;
    }
    deployTimes.push_back(deploy);
    copyTimes.push_back(copy);
    firstRatios.push_back(deploy / copy);

    // Both sides replace a deployed folder: the zone by a redeployment, the copy in place.
    double redeploy = 0;
    double replace = 0;
    if (round % 2 == 0) {
      redeploy = bench.DeploySeconds();
      replace = bench.ReplaceInPlaceSeconds(copied);
    } else {
      replace = bench.ReplaceInPlaceSeconds(copied);
      redeploy = bench.DeploySeconds();
    }
    redeployRatios.push_back(redeploy / replace);
    velkarn::RemoveDirectoryTree(copied);
  }

  std::printf("template of %d files in %d folders, %.1f MB\n", kFiles, kFolders,
              static_cast<double>(templateBytes) / 1e6);
  std::printf("deployment: %.2f s, CopyFolder: %.2f s (medians of 3 rounds)\n", velkarn::bench::Median(deployTimes),
              velkarn::bench::Median(copyTimes));
  std::printf("first deployment / CopyFolder: %.3fx (median of the rounds' ratios; goal <= 1.05)\n",
              velkarn::bench::Median(firstRatios));
  std::printf("redeployment / deleting and copying in place: %.3fx (goal <= 1.05)\n",
              velkarn::bench::Median(redeployRatios));
  velkarn::RemoveDirectoryTree(root);
  return 0;
}
