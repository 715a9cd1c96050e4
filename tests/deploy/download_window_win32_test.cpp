// The download and extract windows on real windows, fed by the package service: what the
// operator reads while a slow download runs, the question after a failed one, and the one
// job at a time.

#include "gui/download_window.h"
#include "gui/window_operation_host.h"

#include <gtest/gtest.h>

#include <thread>

#include "deploy/package_service_client.h"
#include "deploy/zip_fixture.h"
#include "platform/win32/win32_window_system.h"
#include "support/scratch_directory.h"
#include "win32_test_support.h"

#include <commctrl.h>

namespace velkarn {
namespace {

using platform::win32::testing::ClassName;
using platform::win32::testing::ReadBox;
using platform::win32::testing::ShownBox;
using platform::win32::testing::WhenWindowAppears;
using platform::win32::testing::WideText;
using testing::CheckOfFile;
using testing::PackageServiceClient;
using testing::PathExists;
using testing::ReadFixtureFile;
using testing::ScratchDirectory;

// What the job window shows at one moment.
struct JobWindowView {
  std::wstring caption;
  // Outer size from GetWindowRect, frame included.
  SIZE size{};
  int barMaximum = 0;
  int barPosition = 0;
  std::vector<std::wstring> labels;  // in the order of creation
};

// Walks the direct children of the window once. A progress bar fills barMaximum and barPosition,
// each Static control adds its text to labels, and other classes are skipped. With no bar, both
// values stay 0.
JobWindowView ReadJobWindow(HWND window) {
  JobWindowView view;
  view.caption = WideText(window);
  RECT outer{};
  GetWindowRect(window, &outer);
  view.size = {outer.right - outer.left, outer.bottom - outer.top};
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (ClassName(child) == "msctls_progress32") {
      // PBM_GETRANGE with FALSE returns the upper limit of the range.
      view.barMaximum = static_cast<int>(SendMessageW(child, PBM_GETRANGE, FALSE, 0));
      view.barPosition = static_cast<int>(SendMessageW(child, PBM_GETPOS, 0, 0));
    } else if (ClassName(child) == "Static") {
      view.labels.push_back(WideText(child));
    }
  }
  return view;
}

// Waits up to 10 s for a message box of this title to open, reads it and presses `button`.
ShownBox AnswerBoxFromOutside(const wchar_t* title, int button) {
  // 200 tries 50 ms apart make the 10 s; when no box appears, an empty ShownBox comes back.
  for (int attempt = 0; attempt < 200; ++attempt) {
    // #32770 is the window class of system dialog boxes, message boxes among them.
    if (HWND box = FindWindowW(L"#32770", title)) {
      ShownBox shown = ReadBox(box);
      SendMessageW(GetDlgItem(box, button), BM_CLICK, 0, 0);
      return shown;
    }
    Sleep(50);
  }
  return {};
}

bool IsJobWindow(HWND window, std::wstring_view caption) {
  return WideText(window).starts_with(caption);
}

// Bytes that don't compress.
std::string Noise(std::size_t size) {
  // A linear congruential generator with a fixed seed keeps the top 8 bits of each state. Every
  // call with the same size gives the same bytes, so a test can compare an extracted file with
  // Noise again.
  std::string bytes(size, '\0');
  std::uint32_t state = 777;
  for (char& byte : bytes) {
    state = state * 1664525u + 1013904223u;
    byte = static_cast<char>(state >> 24);
  }
  return bytes;
}

class DownloadWindowTest : public ::testing::Test {
 protected:
  DownloadWindowTest() : windows_(platform::MakeWin32WindowSystem()) {}

  // Writes a one-file zip named made-<name> into the scratch folder and publishes its bytes on the
  // service under <name>. It returns the check of that local file, which goes into the download
  // job.
  ArchiveCheck PublishPackage(const std::string& name, std::size_t noiseBytes) {
    const std::string local = scratch_ / ("made-" + name);
    testing::WriteFixtureZip(local, {{"WEB/ZeRovOduder.exe", Noise(noiseBytes)}});
    service_.Publish(name, ReadFixtureFile(local));
    return CheckOfFile(local);
  }

  // The windows' host of an operation without an owner window; an end of the program is
  // counted instead.
  WindowOperationHost Host() {
    WindowOperationHost host(*windows_, nullptr);
    // Counts the calls instead of ending the test process.
    host.endProgram = [this] { ++programEnds_; };
    return host;
  }

  ScratchDirectory scratch_{"download-window"};
  PackageServiceClient service_;
  std::unique_ptr<platform::WindowSystem> windows_;
  int programEnds_ = 0;
};

TEST_F(DownloadWindowTest, ShowsTheTransferWhileItRunsAndRefusesASecondJob) {
  const ArchiveCheck check = PublishPackage("slow.zip", 600 * 1024);
  // The fault slows the transfer of this path, so the window can be read while the download still
  // runs.
  service_.SetFaults("/slow.zip trickle=0.1");
  const DownloadJob job{service_.Url("slow.zip"), scratch_ / "slow.zip", scratch_ / "out", check};

  JobWindowView during;
  ShownBox refusal;
  DownloadJobResult second;
  WhenWindowAppears downloading(
      L"VelkarnWindow",
      [&](HWND window) {
        during = ReadJobWindow(window);
        // One watch at a time: the refusal box is answered from another thread.
        std::thread answer([&] { refusal = AnswerBoxFromOutside(L"信息：", IDOK); });
        WindowOperationHost host = Host();
        // This second job starts inside the callback while the first is still running, which is
        // what makes it refused.
        second = RunDownloadJob(job, host);
        answer.join();
      },
      [](HWND window) {
        HWND bar = FindWindowExW(window, nullptr, PROGRESS_CLASSW, nullptr);
        return IsJobWindow(window, L"自动更新程序") && bar && SendMessageW(bar, PBM_GETPOS, 0, 0) > 0;
      });

  WindowOperationHost host = Host();
  const DownloadJobResult first = RunDownloadJob(job, host);

  ASSERT_TRUE(downloading.Acted());
  EXPECT_EQ(during.size.cx, 428);
  EXPECT_EQ(during.size.cy, 83);
  EXPECT_EQ(during.barMaximum, 10000);
  EXPECT_LT(during.barPosition, 10000);
  EXPECT_TRUE(during.caption.starts_with(L"自动更新程序......所用时间:")) << during.caption;
  EXPECT_TRUE(during.caption.ends_with(L"秒")) << during.caption;
  // labels keeps creation order, so the heading label comes before the status text.
  ASSERT_EQ(during.labels.size(), 2u);
  EXPECT_EQ(during.labels[0], L"当前状态：");
  EXPECT_NE(during.labels[1].find(L"MB/"), std::wstring::npos) << during.labels[1];
  EXPECT_TRUE(during.labels[1].ends_with(L"KB/秒")) << during.labels[1];

  EXPECT_EQ(refusal.texts, std::vector<std::wstring>{L"已有一个下载或解压任务正在进行，请等它完成后再试。"});
  EXPECT_EQ(second.result.outcome, OperationOutcome::Refused);

  EXPECT_TRUE(first.result.IsDone()) << DescribeResult(first.result);
  EXPECT_EQ(ReadFixtureFile(scratch_ / "out\\WEB\\ZeRovOduder.exe"), Noise(600 * 1024));
  // After extracting, the downloaded archive is gone from its download path, unlike in the
  // extract-only job below.
  EXPECT_FALSE(PathExists(scratch_ / "slow.zip"));
  EXPECT_EQ(programEnds_, 0);
}

TEST_F(DownloadWindowTest, AFailedDownloadAsksWithAnErrorBoxAndYesEndsTheProgram) {
  // Port 1 on the loopback address makes the download fail; no check is needed for a package that
  // never arrives.
  const DownloadJob job{"http://127.0.0.1:1/none.zip", scratch_ / "none.zip", scratch_ / "out", std::nullopt};
  ShownBox question;
  WhenWindowAppears box(L"#32770", [&](HWND shown) {
    question = ReadBox(shown);
    // Yes chooses the manual download, and the host reports it through endProgram, which is
    // counted once below.
    SendMessageW(GetDlgItem(shown, IDYES), BM_CLICK, 0, 0);
  });

  WindowOperationHost host = Host();
  const DownloadJobResult outcome = RunDownloadJob(job, host);

  ASSERT_TRUE(box.Acted());
  EXPECT_EQ(question.title, L"下载远程文件失败！");
  EXPECT_EQ(question.texts, std::vector<std::wstring>{L"下载失败，是否手动下载！"});
  EXPECT_TRUE(question.icon);
  EXPECT_EQ(question.buttons, (std::vector<int>{IDYES, IDNO}));
  EXPECT_TRUE(outcome.manualDownloadChosen);
  EXPECT_EQ(programEnds_, 1);
  // No extraction folder is made after a failed download.
  EXPECT_FALSE(PathExists(scratch_ / "out"));
}

TEST_F(DownloadWindowTest, TheExtractWindowExtractsAndKeepsTheArchive) {
  // Only the local made-local.zip is used here; the service copy is never fetched.
  PublishPackage("local.zip", 1000);
  std::wstring caption;
  WhenWindowAppears shown(L"VelkarnWindow", [&](HWND window) { caption = WideText(window); });

  WindowOperationHost host = Host();
  const OperationResult result = RunExtractJob(scratch_ / "made-local.zip", scratch_ / "out", host);

  EXPECT_TRUE(result.IsDone()) << DescribeResult(result);
  EXPECT_EQ(caption, L"解压文件");
  EXPECT_EQ(ReadFixtureFile(scratch_ / "out\\WEB\\ZeRovOduder.exe"), Noise(1000));
  EXPECT_TRUE(PathExists(scratch_ / "made-local.zip"));
}

}  // namespace
}  // namespace velkarn
