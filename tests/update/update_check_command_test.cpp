// velkarnctl update check against the update service fixture: what it prints for an offer,
// for no newer version, and the exit codes of answers that can't be used.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "ctl/velkarnctl.h"
#include "platform/wide_text.h"
#include "support/scratch_directory.h"
#include "update/update_service_client.h"

namespace velkarn {
namespace {

using testing::ScratchDirectory;
using testing::UpdateServiceClient;

// One run of velkarnctl: its exit code, stdout parsed as JSON and stderr kept as text.
struct CheckRun {
  int exitCode = 0;
  nlohmann::json out;
  std::string err;  // UTF-8
};

CheckRun RunCheck(const ScratchDirectory& scratch, const std::string& caseName) {
  // This rewrites the settings in the shared folder for each case, pointing at that case's address
  // with the fixture's real key.
  const UpdateServiceClient service;
  testing::WriteFixtureFile(scratch / "VelkarnSettings.ini",
                            "[Settings]\r\nUpdateServiceAddress=" + service.Address(caseName) +
                                "\r\nManifestPublicKey=" + service.PublicKey() + "\r\n");
  // An empty input stream, so the command cannot wait on input.
  std::istringstream in;
  std::ostringstream out, err;
  CheckRun run;
  run.exitCode = ctl::RunVelkarnCtl({"update", "check"}, scratch.Path(), in, out, err);
  // With exceptions off, output that is not JSON becomes a discarded value and reaches the checks
  // instead of throwing here.
  run.out = nlohmann::json::parse(out.str(), nullptr, false);
  run.err = err.str();
  return run;
}

TEST(UpdateCheckCommandTest, PrintsTheSignedOfferWithoutApplyingIt) {
  ScratchDirectory scratch("update-check-command");
  const CheckRun run = RunCheck(scratch, "valid");

  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out["status"], "offer");
  EXPECT_EQ(run.out["runningVersion"], "2.0.2");
  EXPECT_EQ(run.out["update"]["version"], "2.1.0");
  EXPECT_EQ(run.out["update"]["address"], UpdateServiceClient().ProgramAddress("valid"));
  EXPECT_EQ(run.out["update"]["size"], UpdateServiceClient::ProgramBytes("valid").size());
  // stderr carries UTF-8, so the expected offer text is converted with GbkToUtf8Lossy before
  // searching.
  EXPECT_NE(run.err.find(platform::GbkToUtf8Lossy("你的软件不是最新版本:2.1.0,是否打开官网更新")), std::string::npos)
      << run.err;
  // check only reports the offer. No 2.1.0 file may be written.
  EXPECT_FALSE(testing::PathExists(scratch.Path() + "/Velkarn[2.1.0].exe"));
}

TEST(UpdateCheckCommandTest, SaysNoUpdateOrWhyTheAnswerCantBeUsed) {
  // Exit code 0 means nothing newer, replay included. 1 is a signature problem and 2 is a failure
  // reported by the service. No case may print an update object.
  const struct {
    const char* caseName;
    int exitCode;
    const char* status;
  } cases[] = {
      {"same", 0, "no update"},
      {"replay", 0, "no update"},
      {"bad-signature", 1, "wrong-signature"},
      {"unsigned", 1, "missing-signature"},
      {"failure", 2, "service-failure"},
  };
  ScratchDirectory scratch("update-check-command-cases");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caseName);
    const CheckRun run = RunCheck(scratch, c.caseName);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.out["status"], c.status);
    EXPECT_TRUE(run.out["update"].is_null());
  }
}

}  // namespace
}  // namespace velkarn
