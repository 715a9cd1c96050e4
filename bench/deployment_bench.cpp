// A zone deployment copies the template into the staging folder and puts it in the zone
// directory's place by renames. Against what a deployment did on the disk before staging,
// in the same run: measuring the template (for the progress display) and copying it
// straight into the zone directory; goal <= 1.05x for a first deployment. A redeployment
// (copy, renames, deletion of the old directory) against measuring, deleting the old
// directory and copying in place: goal <= 1.05x too. The package label names no
// configuration writer, so both sides do only the folder work. On a loaded machine single
// rounds swing by 2x either way, so staging's own steps are also timed alone, on a
// template of one file, and set against the large template's copy.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench_files.h"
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
// Six rounds, each side first in half of them: under load, a round that follows a large
// deletion or copy is slower for whichever side goes first.
constexpr int kRounds = 6;

using bench::WriteFile;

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

  // A deployment before staging: the template measured, then copied into the folder,
  // which a redeployment first deleted.
  double CopyInPlaceSeconds(const std::string& destination, bool replacing) {
    velkarn::platform::FolderCopyResult result;
    const std::string source = velkarn::ProgramTemplateFolder(layout);
    const double microseconds = velkarn::bench::ElapsedMicroseconds([&] {
      velkarn::MeasureFolder(source + "\\");
      if (replacing) velkarn::EmptyFolderBelow(destination, layout.GameServerFolder());
      result = velkarn::platform::CopyFolder(source, destination);
    });
    if (!result.ok) std::fprintf(stderr, "CopyFolder failed at %s\n", result.failedPath.c_str());
    return microseconds / 1e6;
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
  for (int round = 0; round < kRounds; ++round) {
    const std::string copied = bench.layout.GameServerFolder() + "\\copy" + std::to_string(round);
    velkarn::RemoveDirectoryTree(bench.Zone());
    velkarn::CreateDirectoryPath(bench.Zone());
    double deploy = 0;
    double copy = 0;
    if (round % 2 == 0) {
      deploy = bench.DeploySeconds();
      copy = bench.CopyInPlaceSeconds(copied, false);
    } else {
      copy = bench.CopyInPlaceSeconds(copied, false);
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
      replace = bench.CopyInPlaceSeconds(copied, true);
    } else {
      replace = bench.CopyInPlaceSeconds(copied, true);
      redeploy = bench.DeploySeconds();
    }
    redeployRatios.push_back(redeploy / replace);
    velkarn::RemoveDirectoryTree(copied);
  }

  // What staging adds whatever the template holds (the look for leftovers, the staging
  // folder, the renames, the empty old folder's deletion), measured on a template of one
  // file, where the copy costs next to nothing: against the large template's copy it
  // doesn't drown in the copy's spread under load.
  Bench small{{root + "\\small\\VARazore", root + "\\small\\MySQL"}};
  const std::string smallTemplate = velkarn::ProgramTemplateFolder(small.layout) + "\\Gameserver";
  if (!velkarn::CreateDirectoryPath(smallTemplate) || !WriteFile(smallTemplate + "\\config.ini", "[cfg]", 5)) {
    std::fprintf(stderr, "cannot write the template below %s\n", root.c_str());
    return 1;
  }
  std::vector<double> stagingCosts;
  for (int round = 0; round < 9; ++round) {
    const std::string copied = small.layout.GameServerFolder() + "\\copy" + std::to_string(round);
    velkarn::RemoveDirectoryTree(small.Zone());
    velkarn::CreateDirectoryPath(small.Zone());
    stagingCosts.push_back(small.DeploySeconds() - small.CopyInPlaceSeconds(copied, false));
  }
  const double stagingSeconds = velkarn::bench::Median(stagingCosts);

  std::printf("template of %d files in %d folders, %.1f MB\n", kFiles, kFolders,
              static_cast<double>(templateBytes) / 1e6);
  std::printf("first deployment: %.2f s, measuring and copying in place: %.2f s (medians of %d rounds)\n",
              velkarn::bench::Median(deployTimes), velkarn::bench::Median(copyTimes), kRounds);
  std::printf("first deployment / copying in place: %.3fx (median of the rounds' ratios; goal <= 1.05)\n",
              velkarn::bench::Median(firstRatios));
  std::printf("redeployment / deleting and copying in place: %.3fx (goal <= 1.05)\n",
              velkarn::bench::Median(redeployRatios));
  std::printf("staging's own steps: %.1f ms, %.3fx of measuring and copying the template in place "
              "(median of 9 deployments of a one-file template, less its copy)\n",
              stagingSeconds * 1e3, 1 + stagingSeconds / velkarn::bench::Median(copyTimes));
  std::printf("the rounds' ratios, first deployment and redeployment:");
  for (std::size_t round = 0; round < firstRatios.size(); ++round) {
    std::printf(" %.2f/%.2f", firstRatios[round], redeployRatios[round]);
  }
  std::printf("\n");
  velkarn::RemoveDirectoryTree(root);
  return 0;
}
