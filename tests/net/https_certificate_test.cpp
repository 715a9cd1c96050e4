// Secure requests to a server whose certificate no authority vouches for (tls_server.py,
// started for the test run with a certificate made at that moment): the system's client
// speaks TLS with it, refuses the certificate and hands out nothing. The server would
// answer "hello" to any request it received.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "packages/download_file.h"
#include "net/http_request.h"
#include "platform/file_system.h"
#include "support/scratch_directory.h"
#include "util/text_rules.h"

namespace velkarn {
namespace {

constexpr const char* kServerFolder = "D:\\velkarn-net-tls-server";

class HttpsCertificateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    port_ = std::to_string(TextToNumber(testing::ReadFixtureFile(EventsFile("port"))));
    testing::WriteFixtureFile(EventsFile("events"), "");
  }

  static std::string EventsFile(const char* name) { return std::string(kServerFolder) + "\\" + name; }

  std::string Address(const std::string& path) const { return "https://127.0.0.1:" + port_ + path; }

  // What the server saw of the connection: its line is written when the connection ends,
  // which may come a moment after the client gave up.
  std::string ServerEvents() const {
    for (int attempt = 0; attempt < 100; ++attempt) {
      const std::string events = testing::ReadFixtureFile(EventsFile("events"));
      if (!events.empty()) return events;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
  }

  std::string port_;
};

TEST_F(HttpsCertificateTest, AnUnvouchedCertificateGivesEmptyBytes) {
  std::string headers = "before";
  EXPECT_EQ(HttpRequest(Address("/"), 0, {}, nullptr, nullptr, {}, &headers), "");
  EXPECT_EQ(headers, "");
  EXPECT_EQ(ServerEvents(), "no-request\n") << "TLS was spoken, and no request followed";
}

TEST_F(HttpsCertificateTest, ADownloadFromItFailsAndLeavesNoFile) {
  testing::ScratchDirectory scratch("https-download");
  const OperationResult result = DownloadFile(Address("/package.zip"), scratch / "package.zip", nullptr);
  EXPECT_EQ(result.outcome, OperationOutcome::Failed);
  EXPECT_EQ(result.path, Address("/package.zip"));
  EXPECT_EQ(ServerEvents(), "no-request\n");
  const auto left = platform::ListMatchingEntries(scratch / "*");
  ASSERT_TRUE(left);
  for (const auto& entry : *left) {
    EXPECT_TRUE(entry.name == "." || entry.name == "..") << entry.name << " was left behind";
  }
}

}  // namespace
}  // namespace velkarn
