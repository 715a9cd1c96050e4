// Package downloads against the local package service: the transfer, the manifest's
// signature, and the job that checks an archive before extracting it. What lands on the
// disk is read back; what the operator would see is read from the recording host.

#include "packages/download_job.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "packages/package_manifest.h"
#include "deploy/package_service_client.h"
#include "deploy/zip_fixture.h"
#include "support/recording_host.h"
#include "support/scratch_directory.h"
#include "util/text_rules.h"

namespace velkarn {
namespace {

using testing::CheckOfFile;
using testing::PackageServiceClient;
using testing::PathExists;
using testing::ReadFixtureFile;
using testing::RecordingHost;
using testing::ScratchDirectory;
using testing::WriteFixtureZip;

// The single log line for the question a failed transfer asks. Tests compare whole logs against
// it, so any change to its wording must be made here too.
const char kManualQuestion[] = "ask 下载远程文件失败！|下载失败，是否手动下载！";

// Bytes that don't compress, so that an archive holding them spans many chunks.
std::string Noise(std::size_t size) {
  // Every byte is overwritten below; the zero fill only sizes the string.
  std::string bytes(size, '\0');
  std::uint32_t state = 12345;
  for (char& byte : bytes) {
    // A linear congruential step from a fixed seed, so each call with the same size gives the same
    // bytes and a test can compare an extracted file with a second call.
    state = state * 1664525u + 1013904223u;
    // Keeps the top byte of the state, because the low bits of such a generator repeat after a few
    // steps.
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

bool Logged(const RecordingHost& host, std::string_view line) {
  return std::find(host.log.begin(), host.log.end(), line) != host.log.end();
}

class PackageDownloadTest : public ::testing::Test {
 protected:
  // An archive of two files published as `name`; gives its check.
  ArchiveCheck PublishPackage(const std::string& name) {
    // The archive is written locally first, and its check is taken from that same file, so the
    // check matches the bytes the service serves.
    const std::string local = scratch_ / ("made-" + name);
    WriteFixtureZip(local, {{"Tool/模板/说明.txt", "甲"}, {"MYSQL.dat", Noise(50000)}});
    service_.Publish(name, ReadFixtureFile(local));
    return CheckOfFile(local);
  }

  DownloadJob JobFor(const std::string& name, std::optional<ArchiveCheck> check) {
    // The fields in order are the address, the archive path, the output folder and an optional
    // check.
    return {service_.Url(name), scratch_ / "pkg.zip", scratch_ / "out", check};
  }

  DownloadJobResult Run(const DownloadJob& job) {
    // The progress callback returns true so the transfer continues; AStoppedTransferLeavesNoFile
    // shows that false stops it.
    return DownloadAndExtract(job, host_, [this](const DownloadProgress& report) {
      reports_.push_back(report);
      return true;
    });
  }

  ScratchDirectory scratch_{"package-download"};
  PackageServiceClient service_;
  RecordingHost host_;
  std::vector<DownloadProgress> reports_;
};

TEST_F(PackageDownloadTest, AGoodArchiveIsDownloadedInSmallChunksCheckedExtractedAndDeleted) {
  const ArchiveCheck check = PublishPackage("good.zip");
  DownloadJob job = JobFor("good.zip", check);
  // The surrounding blanks must be trimmed, or the address would not reach the service.
  job.address = "  " + job.address + "\xA1\xA1";  // blanks from the manifest, ASCII and full-width

  const DownloadJobResult outcome = Run(job);

  EXPECT_TRUE(outcome.result.IsDone()) << DescribeResult(outcome.result);
  EXPECT_FALSE(outcome.manualDownloadChosen);
  EXPECT_EQ(ReadFixtureFile(scratch_ / "out\\Tool\\模板\\说明.txt"), "甲");
  EXPECT_EQ(ReadFixtureFile(scratch_ / "out\\MYSQL.dat"), Noise(50000));
  EXPECT_FALSE(PathExists(scratch_ / "pkg.zip"));
  ASSERT_GE(reports_.size(), 2u);
  std::int64_t before = 0;
  for (const DownloadProgress& report : reports_) {
    // Every report carries the whole archive size as its total, since the service announces its
    // length.
    EXPECT_EQ(report.total, static_cast<std::int64_t>(check.size));
    // Received grows by more than zero and at most 10240 bytes between reports; the archive of
    // 50000 noise bytes therefore takes several reports.
    EXPECT_GT(report.received - before, 0);
    EXPECT_LE(report.received - before, 10240);
    EXPECT_GT(report.elapsedMs, 0);
    before = report.received;
  }
  // The last report has received the whole archive.
  EXPECT_EQ(before, static_cast<std::int64_t>(check.size));
  EXPECT_TRUE(Logged(host_, "line 正在解压..."));
  // Extraction reports its progress out of 10000 and ends at 10000.
  EXPECT_TRUE(Logged(host_, "progress 10000/10000"));
  EXPECT_EQ(host_.log.back(), "pause 500");
  EXPECT_TRUE(host_.notices.empty());
}

// A front end without windows (velkarnctl, a service) passes its own host: the job runs in
// place with it, the transfer's share and the job's lines and questions reach it, and a
// manual download chosen is only part of the result.
TEST_F(PackageDownloadTest, WithoutAStepWindowTheJobRunsWithTheOperationsOwnHost) {
  const ArchiveCheck check = PublishPackage("in-place.zip");

  const DownloadJobResult outcome = RunDownloadJob(JobFor("in-place.zip", check), host_);

  EXPECT_TRUE(outcome.result.IsDone()) << DescribeResult(outcome.result);
  EXPECT_EQ(ReadFixtureFile(scratch_ / "out\\MYSQL.dat"), Noise(50000));
  // The transfer's share is reported out of 100 and finishes before the extraction line appears.
  const auto transferEnd = std::find(host_.log.begin(), host_.log.end(), "progress 100/100");
  ASSERT_NE(transferEnd, host_.log.end()) << "the transfer's share, out of 100";
  EXPECT_NE(std::find(transferEnd, host_.log.end(), "line 正在解压..."), host_.log.end());
  EXPECT_TRUE(Logged(host_, "progress 10000/10000"));
  EXPECT_EQ(host_.log.back(), "pause 500");

  // Assigning an empty host clears its log and any queued answers between runs.
  host_ = {};
  host_.AnswerNext(true);
  const DownloadJobResult byHand =
      RunDownloadJob({"http://127.0.0.1:1/nothing.zip", scratch_ / "pkg.zip", scratch_ / "out", check}, host_);
  EXPECT_TRUE(byHand.manualDownloadChosen);
  // After a Yes, the log holds only the question, so no check or extraction followed.
  EXPECT_EQ(host_.log, std::vector<std::string>{kManualQuestion});

  host_ = {};
  WriteFixtureZip(scratch_ / "local.zip", {{"说明.txt", "乙"}});
  EXPECT_TRUE(RunExtractJob(scratch_ / "local.zip", scratch_ / "extracted", host_).IsDone());
  EXPECT_EQ(ReadFixtureFile(scratch_ / "extracted\\说明.txt"), "乙");
  EXPECT_TRUE(Logged(host_, "line 正在解压..."));
  // A local extraction ends with a longer pause, 1500 against the download job's 500.
  EXPECT_EQ(host_.log.back(), "pause 1500");
}

TEST_F(PackageDownloadTest, AnArchiveThatFailsItsCheckIsDeletedAndNotExtracted) {
  struct Case {
    const char* what;
    const char* faults;
    std::string served;  // instead of the archive; empty: the archive itself
    bool withCheck;
    std::string statusStart;
  };
  const ArchiveCheck check = PublishPackage("checked.zip");
  const std::string archive = ReadFixtureFile(scratch_ / "made-checked.zip");
  std::string changed = archive;
  // Flipping one bit in the middle keeps the size, so only the checksum can catch the change.
  changed[changed.size() / 2] ^= 0x20;
  // In the longer-body row, reading stops one byte past the signed size, which is why the message
  // reports check.size + 1 received bytes.
  const Case cases[] = {
      {"another file of the same size", "", changed, true, "下载的文件校验值不符"},
      {"a longer body is cut one byte past the signed size", "", archive + std::string(50000, 'x'), true,
       "下载的文件大小不符（应为" + std::to_string(check.size) + "字节，收到" + std::to_string(check.size + 1) +
           "字节）"},
      {"an error page is not saved", "/checked.zip not-found", "", true, "下载的文件不存在或无法读取"},
      {"a body shorter than announced", "/checked.zip drop-after=100", "", true, "下载的文件"},
      {"a manifest without a check for it", "", "", false, "软件包清单没有给出该文件的校验值"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row republishes the archive and sets its own faults, an empty string for rows that need
    // none, and starts with a fresh host.
    service_.Publish("checked.zip", c.served.empty() ? archive : c.served);
    service_.SetFaults(c.faults);
    host_ = {};

    const DownloadJobResult outcome = Run(JobFor("checked.zip", c.withCheck ? std::optional(check) : std::nullopt));

    EXPECT_EQ(outcome.result.outcome, OperationOutcome::Refused);
    EXPECT_TRUE(outcome.result.reason.starts_with(c.statusStart)) << outcome.result.reason;
    // Every refusal is logged as the reason followed by 已删除，未解压.
    EXPECT_TRUE(Logged(host_, "line " + outcome.result.reason + "，已删除，未解压。"));
    EXPECT_FALSE(PathExists(scratch_ / "pkg.zip"));
    // The output folder is never created when the check fails.
    EXPECT_FALSE(PathExists(scratch_ / "out"));
    EXPECT_EQ(host_.log.back(), "pause 500");
  }
}

TEST_F(PackageDownloadTest, AFailedDownloadAsksWhetherToFetchTheFileByHand) {
  // A stale archive from an earlier job stands at the download path.
  testing::WriteFixtureFile(scratch_ / "pkg.zip", "left from an earlier job");
  // A default ArchiveCheck, which the stale file cannot match.
  const DownloadJob unreachable{"http://127.0.0.1:1/nothing.zip", scratch_ / "pkg.zip", scratch_ / "out",
                                ArchiveCheck{}};

  host_.AnswerNext(true);
  const DownloadJobResult byHand = Run(unreachable);
  EXPECT_TRUE(byHand.manualDownloadChosen);
  EXPECT_EQ(host_.log, std::vector<std::string>{kManualQuestion});

  // No goes on to the check, which the stale archive fails.
  host_ = {};
  // Without a queued Yes, the answer is No, and the job goes on to check the stale archive.
  const DownloadJobResult goOn = Run(unreachable);
  EXPECT_FALSE(goOn.manualDownloadChosen);
  EXPECT_EQ(host_.log.front(), kManualQuestion);
  EXPECT_EQ(goOn.result.outcome, OperationOutcome::Refused);
  EXPECT_FALSE(PathExists(scratch_ / "pkg.zip"));
  EXPECT_FALSE(PathExists(scratch_ / "out"));

  // An empty address, as every entry of an unusable manifest reads.
  host_ = {};
  // An empty address fails the transfer too, so the question comes first; the missing check then
  // refuses the file.
  const DownloadJobResult empty = Run({"", scratch_ / "pkg.zip", scratch_ / "out", std::nullopt});
  EXPECT_EQ(host_.log.front(), kManualQuestion);
  EXPECT_TRUE(Logged(host_, "line 软件包清单没有给出该文件的校验值，文件不可用，已删除，未解压。"));
}

TEST_F(PackageDownloadTest, WithoutContentLengthTheTotalReadsZeroAndTheFileIsWhole) {
  const ArchiveCheck check = PublishPackage("plain.zip");
  // The no-length fault makes the service send no Content-Length header.
  service_.SetFaults("/plain.zip no-length");
  const OperationResult result =
      DownloadFile(service_.Url("plain.zip"), scratch_ / "plain.zip", [this](const DownloadProgress& report) {
        reports_.push_back(report);
        return true;
      });
  EXPECT_TRUE(result.IsDone()) << DescribeResult(result);
  EXPECT_EQ(CheckOfFile(scratch_ / "plain.zip"), check);
  ASSERT_FALSE(reports_.empty());
  // With no length announced, every report's total stays 0, while the file still arrives whole.
  for (const DownloadProgress& report : reports_) EXPECT_EQ(report.total, 0);
}

TEST_F(PackageDownloadTest, AStoppedTransferLeavesNoFile) {
  PublishPackage("stopped.zip");
  // An old file at the target path must be gone too once the transfer is stopped.
  testing::WriteFixtureFile(scratch_ / "stopped.zip", "old");
  const OperationResult result =
      DownloadFile(service_.Url("stopped.zip"), scratch_ / "stopped.zip", [](const DownloadProgress&) { return false; });
  EXPECT_FALSE(result.IsDone());
  EXPECT_FALSE(PathExists(scratch_ / "stopped.zip"));
}

TEST_F(PackageDownloadTest, ExtractJobKeepsTheArchiveAndWaits) {
  PublishPackage("local.zip");
  // Extracting a local archive keeps that archive, unlike the download job, which deletes its own.
  const OperationResult result = ExtractArchiveJob(scratch_ / "made-local.zip", scratch_ / "out", host_);
  EXPECT_TRUE(result.IsDone()) << DescribeResult(result);
  EXPECT_EQ(ReadFixtureFile(scratch_ / "out\\Tool\\模板\\说明.txt"), "甲");
  EXPECT_TRUE(PathExists(scratch_ / "made-local.zip"));
  EXPECT_EQ(host_.log.back(), "pause 1500");
}

TEST(ManifestFetch, OnlyAValidlySignedManifestGivesItsSection) {
  PackageServiceClient service;
  const std::string key = service.PublicKey();
  // A valid key of another publisher: the curve's generator.
  const std::string otherKey =
      "6b17d1f2e12c4247f8bce6e563a440f277037d812deb33a0f4a13945d898c296"
      "4fe342e2fe1a7f9b8ee7eb4a7c0f9e162bce33576b315ececbb6406837bf51f5";
  struct Case {
    const char* what;
    std::string address;
    std::string key;
    bool reached;
    ManifestSignatureStatus status;
  };
  const Case cases[] = {
      {"signed", service.Url("signed.txt"), key, true, ManifestSignatureStatus::kValid},
      {"changed after signing", service.Url("tampered.txt"), key, true, ManifestSignatureStatus::kWrongSignature},
      {"no signature (404 with a body)", service.Url("unsigned.txt"), key, true,
       ManifestSignatureStatus::kMissingSignature},
      {"another key", service.Url("signed.txt"), otherKey, true, ManifestSignatureStatus::kWrongSignature},
      {"no key set", service.Url("signed.txt"), "", true, ManifestSignatureStatus::kNoPublicKey},
      {"nothing listening", "http://127.0.0.1:1/signed.txt", key, false, ManifestSignatureStatus::kMissingSignature},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordingHost host;
    // FetchManifest gives the reach and the signature status; FetchManifestSection must agree on
    // the section and report failures to the host.
    const FetchedManifest fetched = FetchManifest(c.address, c.key);
    EXPECT_EQ(fetched.reached, c.reached);
    EXPECT_EQ(fetched.signature, c.status);
    const std::string section = FetchManifestSection(c.address, c.key, host);
    EXPECT_EQ(section, fetched.section);
    if (c.status == ManifestSignatureStatus::kValid) {
      // A valid manifest's section is usable; entry 4 there gives the package address.
      EXPECT_EQ(ManifestPackage(section, 4).address, "http://127.0.0.1/345.zip");
      EXPECT_TRUE(host.notices.empty());
    } else if (c.reached) {
      EXPECT_EQ(section, "");
      // A manifest that was reached but failed its check raises exactly one notice, with the text
      // for its status.
      ASSERT_EQ(host.notices.size(), 1u);
      EXPECT_EQ(host.notices[0].text, ManifestSignatureFailureText(c.status));
    } else {
      EXPECT_EQ(section, "");
      // An unreachable service yields an empty section and raises no notice.
      EXPECT_TRUE(host.notices.empty());
    }
  }
}

// The request as the recording server of the network tests received it.
TEST(PackageDownloadRequest, SendsTheOldBrowsersHeadersAndBypassesCaches) {
  const std::string folder = "D:\\velkarn-net-server";
  // Needs the recording server of the network tests running, which writes its port into that
  // folder.
  const std::string url =
      "http://127.0.0.1:" + std::to_string(TextToNumber(testing::ReadFixtureFile(folder + "\\port"))) + "/pkg.zip";
  ScratchDirectory scratch("package-request");
  // A null progress callback is accepted.
  ASSERT_TRUE(DownloadFile(url, scratch / "pkg.zip", nullptr).IsDone());
  const std::string request = testing::ReadFixtureFile(folder + "\\last-request");
  EXPECT_TRUE(request.starts_with("GET /pkg.zip HTTP/1.1\r\n")) << request;
  EXPECT_NE(request.find("Accept: */*\r\n"), std::string::npos) << request;
  EXPECT_NE(request.find("Accept-Language: zh-cn\r\nAccept-Encoding: gzip, deflate\r\n"
                         "User-Agent: Mozilla/4.0(compatible; MSIE 6.0; Windows NT 5.0; MyIE2; .NET CLR 1.1.4322)\r\n"),
            std::string::npos)
      << request;
  // The first and the last "User-Agent:" are at the same offset, so the header is sent only once.
  EXPECT_EQ(request.find("User-Agent:"), request.rfind("User-Agent:")) << request;
  EXPECT_NE(request.find("Pragma: no-cache\r\n"), std::string::npos) << request;
  EXPECT_EQ(testing::ReadFixtureFile(scratch / "pkg.zip"), "hello");
}

}  // namespace
}  // namespace velkarn
