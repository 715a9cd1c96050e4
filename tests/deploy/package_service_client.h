#pragma once
// The download tests' side of the package service fixture (package_service_fixture.py):
// its address, its served folder on the test drive, its faults and its manifest key.

#include <string>

#include "packages/manifest.h"
#include "platform/crypto.h"
#include "support/scratch_directory.h"
#include "util/text_rules.h"

namespace velkarn::testing {

inline constexpr char kPackageServiceFolder[] = "D:\\velkarn-package-service";

class PackageServiceClient {
 public:
  PackageServiceClient()
      : base_("http://127.0.0.1:" +
              std::to_string(TextToNumber(ReadFixtureFile(File("port"))))) {}
  // Only a client that set faults clears them: the test programs share one service, and
  // a client of another program must not clear faults a running test has set.
  ~PackageServiceClient() {
    if (setFaults_) SetFaults("");
  }

  static std::string File(const std::string& name) {
    return std::string(kPackageServiceFolder) + "\\" + name;
  }
  // The address of a file of the served folder.
  std::string Url(const std::string& name) const { return base_ + "/" + name; }
  // Puts `bytes` at root\<name>.
  void Publish(const std::string& name, std::string_view bytes) const {
    WriteFixtureFile(File("root\\" + name), bytes);
  }
  // Lines "PATH KIND[=VALUE]", read by the service at every request.
  // The programs that set faults hold the ctest lock package_service_faults.
  void SetFaults(std::string_view lines) {
    setFaults_ = true;
    WriteFixtureFile(File("faults"), lines);
  }
  std::string PublicKey() const {
    std::string key = ReadFixtureFile(File("public-key"));
    return key.substr(0, key.find_first_of("\r\n"));
  }

 private:
  std::string base_;
  bool setFaults_ = false;
};

// What a manifest would say of the file at `path`.
inline ArchiveCheck CheckOfFile(const std::string& path) {
  const auto digest = platform::Sha256OfFile(path);
  return digest ? ArchiveCheck{digest->sha256, digest->size} : ArchiveCheck{};
}

}  // namespace velkarn::testing
