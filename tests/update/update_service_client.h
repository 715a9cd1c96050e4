#pragma once
// The self-update tests' side of the update service fixture (update_service_fixture.py):
// the address of each case's update service, the key its answers are signed with, the
// program file the valid answers name, and the requests the service saw.

#include <string>

#include "support/scratch_directory.h"
#include "util/text_rules.h"

namespace velkarn::testing {

inline constexpr char kUpdateServiceFolder[] = "D:\\velkarn-update-service";

class UpdateServiceClient {
 public:
  UpdateServiceClient()
      : base_("http://127.0.0.1:" + std::to_string(TextToNumber(ReadFixtureFile(File("service-port"))))) {}

  static std::string File(const std::string& name) { return std::string(kUpdateServiceFolder) + "\\" + name; }
  // UpdateServiceAddress of one case of the fixture.
  std::string Address(const std::string& caseName) const { return base_ + "/cases/" + caseName + "/update"; }
  // The address of the program file a case serves.
  std::string ProgramAddress(const std::string& caseName) const {
    return base_ + "/cases/" + caseName + "/Velkarn-2.1.0.exe";
  }
  std::string PublicKey() const {
    std::string key = ReadFixtureFile(File("public-key"));
    return key.substr(0, key.find_first_of("\r\n"));
  }
  // The bytes of the program file a case serves.
  static std::string ProgramBytes(const std::string& caseName) {
    return ReadFixtureFile(File("root\\cases\\" + caseName + "\\Velkarn-2.1.0.exe"));
  }
  // Every request line the service has seen so far.
  static std::string RequestLog() { return ReadFixtureFile(File("requests.log")); }

 private:
  std::string base_;
};

}  // namespace velkarn::testing
