// A whole self-update as the operator meets it: a copy of a small program that runs the
// console's version check stands in for Velkarn.exe, runs as its own process, is offered
// 2.1.0 by the update service, is answered OK twice from outside, and replaces itself.

#include <gtest/gtest.h>

#include <set>

#include "platform/file_system.h"
#include "platform/wide_text.h"
#include "support/scratch_directory.h"
#include "update/parked_files.h"
#include "update/update_service_client.h"
#include "win32_test_support.h"

namespace velkarn {
namespace {

using platform::win32::testing::ProgramBesideThisOne;
using platform::win32::testing::ReadBox;
using platform::win32::testing::ShownBox;
using platform::win32::testing::StartedProgram;
using testing::ParkedFiles;
using testing::PathExists;
using testing::ReadFixtureFile;
using testing::ScratchDirectory;
using testing::UpdateServiceClient;

// Waits up to 15 s for a box of this title from any program, reads it and presses `button`.
ShownBox AnswerBoxFromOutside(const wchar_t* title, int button) {
  for (int attempt = 0; attempt < 300; ++attempt) {
    if (HWND box = FindWindowW(L"#32770", title)) {
      Sleep(100);
      ShownBox shown = ReadBox(box);
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
      for (int wait = 0; wait < 200 && IsWindow(box); ++wait) Sleep(50);
      return shown;
    }
    Sleep(50);
  }
  return {};
}

TEST(SelfUpdateProcessTest, TheRunningProgramReplacesItselfWithTheNewVersionAndEnds) {
  ScratchDirectory scratch("self-update-process");
  UpdateServiceClient service;
  const std::string runningProgram = ReadFixtureFile(platform::FromWideText(ProgramBesideThisOne(L"update_running_program.exe")));
  testing::WriteFixtureFile(scratch / "Velkarn.exe", runningProgram);
  testing::WriteFixtureFile(scratch / "VelkarnSettings.ini",
                            "[Settings]\r\nUpdateServiceAddress=" + service.Address("valid") +
                                "\r\nManifestPublicKey=" + service.PublicKey() + "\r\n");
  const std::set<std::string> parkedBefore = ParkedFiles();

  StartedProgram program(platform::ToWideText(scratch / "Velkarn.exe"), L"", platform::ToWideText(scratch.Path()));
  ASSERT_TRUE(program.Started());
  const ShownBox offer = AnswerBoxFromOutside(L"友情提醒", IDOK);
  const ShownBox confirmation = AnswerBoxFromOutside(L"信息：", IDOK);

  EXPECT_EQ(offer.texts, std::vector<std::wstring>{L"你的软件不是最新版本:2.1.0,是否打开官网更新"});
  EXPECT_EQ(confirmation.texts, std::vector<std::wstring>{L"发现新版本，即将开始更新"});
  EXPECT_EQ(program.ExitCode(20000), std::optional<DWORD>(0));

  EXPECT_FALSE(PathExists(scratch / "Velkarn.exe"));
  EXPECT_EQ(ReadFixtureFile(scratch / "Velkarn[2.1.0].exe"), UpdateServiceClient::ProgramBytes("valid"));
  for (int wait = 0; wait < 200 && !PathExists(scratch / "started.txt"); ++wait) Sleep(50);
  ASSERT_TRUE(PathExists(scratch / "started.txt"));
  EXPECT_TRUE(ReadFixtureFile(scratch / "started.txt").ends_with("Velkarn[2.1.0].exe"));

  std::vector<std::string> parked;
  for (const std::string& name : ParkedFiles()) {
    if (!parkedBefore.contains(name)) parked.push_back(name);
  }
  ASSERT_EQ(parked.size(), 1u);
  const std::string parkedPath = platform::TemporaryFolder() + "\\" + parked[0];
  EXPECT_EQ(ReadFixtureFile(parkedPath), runningProgram);
  platform::DeleteOneFile(parkedPath);
}

}  // namespace
}  // namespace velkarn
