/*
 * Reads and writes the console's network settings as four keys of one profile file, turning the
 * two flags into the kTrue and kFalse texts.
 */
#include "settings/network_settings.h"

#include "operations/file_failure.h"
#include "util/profile_file.h"
#include "util/profile_snapshot.h"

namespace velkarn {
namespace {

constexpr const char* kTrue = "真";
constexpr const char* kFalse = "假";

}  // namespace

NetworkSettings ReadNetworkSettings(const std::string& path) {
  const ProfileSnapshot file(ProfileFile(path).ReadBytes());
  // A flag is true only when its value equals kTrue exactly; any other text, including an empty
  // one, reads as false.
  return {file.Value("TIME", "Q_IP"), file.Value("TIME", "Q_IP1"), file.Value("TIME", "外网") == kTrue,
          file.Value("TIME", "单机") == kTrue};
}

OperationResult SaveNetworkSettings(const std::string& path, const NetworkSettings& settings) {
  const std::pair<std::string_view, std::string_view> keys[] = {
      {"Q_IP", settings.address1},
      {"Q_IP1", settings.address2},
      {"外网", settings.wideNetwork ? kTrue : kFalse},
      {"单机", settings.singleMachine ? kTrue : kFalse}};
  if (!ProfileFile(path).WriteKeys("Time", keys)) return FileFailure("无法写入文件", path);
  return OperationResult::Done();
}

NetworkSettings WithAddressDefaults(NetworkSettings settings, const std::string& detectedAddress) {
  // Only empty addresses are replaced; stored ones are kept as they are.
  if (settings.address1.empty()) settings.address1 = detectedAddress;
  if (settings.address2.empty()) settings.address2 = "0.0.0.0";
  return settings;
}

}  // namespace velkarn
