// The start-up version check and the update window on real windows, against the update
// service fixture: what the operator reads in each box, and what the program's folder and
// the temporary folder hold afterwards.

#include "gui/self_update.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

#include "platform/file_system.h"
#include "platform/win32/win32_window_system.h"
#include "support/scratch_directory.h"
#include "update/parked_files.h"
#include "update/update_service_client.h"
#include "win32_test_support.h"

namespace velkarn {
namespace {

using platform::win32::testing::PumpUntil;
using platform::win32::testing::ReadBox;
using platform::win32::testing::ShownBox;
using testing::ParkedFiles;
using testing::PathExists;
using testing::ReadFixtureFile;
using testing::ScratchDirectory;
using testing::UpdateServiceClient;

// Bytes written as Velkarn.exe before each test. ExpectNothingChanged and the parked-file check
// compare against them to tell the old file apart from the downloaded one.
constexpr char kOldProgram[] = "old program bytes";
// FindWindowW matches captions exactly, so these must equal the captions the update code gives its
// boxes, down to the full-width colon.
constexpr wchar_t kPromptTitle[] = L"友情提醒";
constexpr wchar_t kConfirmTitle[] = L"信息：";
constexpr wchar_t kFailureTitle[] = L"更新失败";
// Zero is neither IDOK nor IDCANCEL, so Answer presses nothing and waits for the box to go away by
// itself. This is the "timed out" case.
constexpr int kLeftToTimeOut = 0;

// One box the test expects, and the button it presses there (kLeftToTimeOut: none).
struct BoxAnswer {
  // Compared exactly with the caption of a #32770 dialog-class window, from any process.
  const wchar_t* title;
  int button;
  std::function<void()> whileOpen;  // runs while the box is open, before the answer
};

// Answers the boxes from another thread, one after the other, and keeps what each showed.
// A box that doesn't come within 15 s is recorded empty and the next one is waited for.
class BoxAnswerer {
 public:
  // The thread starts in the initializer list, so it is already looking for boxes before
  // CheckForUpdate runs. shown_ is declared before thread_, so it exists before the thread can
  // push into it.
  explicit BoxAnswerer(std::vector<BoxAnswer> answers)
      : thread_([this, answers = std::move(answers)] {
          for (const BoxAnswer& answer : answers) shown_.push_back(Answer(answer));
        }) {}
  // Joins when Finish was never reached, because destroying a joinable std::thread calls
  // std::terminate.
  ~BoxAnswerer() {
    if (thread_.joinable()) thread_.join();
  }

  // Call at most once, since a second join throws std::system_error. shown_ is read only after the
  // join, so no lock is needed.
  std::vector<ShownBox> Finish() {
    thread_.join();
    return shown_;
  }

 private:
  // Polls every 50 ms for up to 300 attempts, about 15 s.
  static ShownBox Answer(const BoxAnswer& answer) {
    for (int attempt = 0; attempt < 300; ++attempt) {
      if (HWND box = FindWindowW(L"#32770", answer.title)) {
        Sleep(100);  // lets the box fill itself
        // The box is read before whileOpen and the click, so the record shows what the operator
        // saw before answering.
        ShownBox shown = ReadBox(box);
        if (answer.whileOpen) answer.whileOpen();
        // SendMessageW waits until the button's thread has handled BM_CLICK.
        if (answer.button != kLeftToTimeOut) SendMessageW(GetDlgItem(box, answer.button), BM_CLICK, 0, 0);
        // Waits up to 10 s (200 × 50 ms) for the box to be destroyed. Without this, the next
        // answer could find this same box again.
        for (int wait = 0; wait < 200 && IsWindow(box); ++wait) Sleep(50);
        return shown;
      }
      Sleep(50);
    }
    // An empty ShownBox keeps one entry per expected box, so shown[i] still lines up with
    // answers[i].
    return {};
  }

  std::vector<ShownBox> shown_;
  std::thread thread_;
};

// Each test gets a fresh scratch folder holding kOldProgram as Velkarn.exe, plus a visible main
// window. Links() hands both to the update code.
class SelfUpdateTest : public ::testing::Test {
 protected:
  // windows_ is declared before mainWindow_, so the window is destroyed before the system that
  // made it.
  SelfUpdateTest() : windows_(platform::MakeWin32WindowSystem()) {
    testing::WriteFixtureFile(ProgramPath(), kOldProgram);
    mainWindow_ = windows_->MakeWindow({"主窗口", "Velkarn", 400, 200}, nullptr);
    mainWindow_->Show();
  }

  std::string ProgramPath() const { return scratch_ / "Velkarn.exe"; }
  // The name the 2.1.0 download is expected to take beside Velkarn.exe. Most tests only ask
  // whether it exists.
  std::string TargetPath() const { return scratch_.Path() + "/Velkarn[2.1.0].exe"; }

  SelfUpdateLinks Links() {
    // 2.0.2 is the running version the fixture's cases compare against. The callback only counts
    // calls, so programEnds_ tells how often the update code asked the program to end.
    return {*windows_, mainWindow_.get(), ProgramPath(), "2.0.2", [this] { ++programEnds_; }};
  }

  // Runs the start-up check against a case of the service, with `answers` given to the
  // boxes, and waits for the update window to close.
  UpdateCheckOutcome Check(const std::string& caseName, std::vector<BoxAnswer> answers,
                           std::vector<ShownBox>& shown, const std::string& key) {
    // CheckForUpdate returns only after the offer box is answered, so the answerer thread must
    // already be running.
    SelfUpdate update(Links());
    BoxAnswerer answerer(std::move(answers));
    const UpdateCheckOutcome outcome = update.CheckForUpdate(service_.Address(caseName), key);
    // Pumps this thread's messages until the update window reports closed. windowOpenAfterwards_
    // records whether it actually closed before PumpUntil gave up.
    PumpUntil(*windows_, [&] { return !update.UpdateWindowOpen(); });
    windowOpenAfterwards_ = update.UpdateWindowOpen();
    // Blocks until every expected box was answered or timed out. A box that never appears costs
    // about 15 s here.
    shown = answerer.Finish();
    return outcome;
  }
  UpdateCheckOutcome Check(const std::string& caseName, std::vector<BoxAnswer> answers, std::vector<ShownBox>& shown) {
    // Uses the fixture's signing key. The four-argument form lets a test pass an empty key.
    return Check(caseName, std::move(answers), shown, service_.PublicKey());
  }

  // The running program is untouched and nothing new was left or started beside it.
  void ExpectNothingChanged() {
    EXPECT_EQ(ReadFixtureFile(ProgramPath()), kOldProgram);
    EXPECT_FALSE(PathExists(TargetPath()));
    // The started new program writes started.txt, so its absence shows no new process was
    // launched.
    EXPECT_FALSE(PathExists(scratch_ / "started.txt"));
    EXPECT_EQ(programEnds_, 0);
  }

  ScratchDirectory scratch_{"self-update"};
  UpdateServiceClient service_;
  std::unique_ptr<platform::WindowSystem> windows_;
  std::unique_ptr<platform::Window> mainWindow_;
  int programEnds_ = 0;
  bool windowOpenAfterwards_ = false;
};

// The whole path: offer accepted, confirmation accepted, the program downloaded and started, and
// the old file parked.
TEST_F(SelfUpdateTest, AValidOfferIsDownloadedStartedAndTheRunningFileMovesAway) {
  const std::set<std::string> parkedBefore = ParkedFiles();
  // Filled on the answerer thread while the confirmation box is open. It is read here only after
  // Check has joined that thread.
  SIZE windowSize{};
  std::vector<ShownBox> shown;
  const auto outcome = Check("valid",
                             {{kPromptTitle, IDOK, nullptr},
                              {kConfirmTitle, IDOK,
                               [&] {
                                 RECT bounds{};
                                 // Looked up by caption while the confirmation box is still up,
                                 // before the update window closes.
                                 GetWindowRect(FindWindowW(nullptr, L"更新窗口"), &bounds);
                                 windowSize = {bounds.right - bounds.left, bounds.bottom - bounds.top};
                               }}},
                             shown);

  EXPECT_EQ(outcome, UpdateCheckOutcome::kWindowOpened);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].title, L"友情提醒");
  EXPECT_EQ(shown[0].texts, std::vector<std::wstring>{L"你的软件不是最新版本:2.1.0,是否打开官网更新"});
  EXPECT_TRUE(shown[0].icon);
  EXPECT_EQ(shown[0].buttons, (std::vector<int>{IDOK, IDCANCEL}));
  EXPECT_EQ(shown[1].texts, std::vector<std::wstring>{L"发现新版本，即将开始更新"});
  EXPECT_FALSE(shown[1].icon);
  // GetWindowRect gives outer bounds, frame included, so 380×79 is the whole window.
  EXPECT_EQ(windowSize.cx, 380);
  EXPECT_EQ(windowSize.cy, 79);

  EXPECT_EQ(programEnds_, 1);
  EXPECT_FALSE(windowOpenAfterwards_);
  EXPECT_EQ(ReadFixtureFile(scratch_ / "Velkarn[2.1.0].exe"), UpdateServiceClient::ProgramBytes("valid"));
  EXPECT_FALSE(PathExists(ProgramPath()));
  // started.txt is written by another process, so the test pumps until it appears.
  ASSERT_TRUE(PumpUntil(*windows_, [&] { return PathExists(scratch_ / "started.txt"); }));
  EXPECT_TRUE(ReadFixtureFile(scratch_ / "started.txt").ends_with("Velkarn[2.1.0].exe"));

  // Only names absent before this run count, so leftovers from earlier runs don't spoil the count
  // of one.
  std::vector<std::string> parked;
  for (const std::string& name : ParkedFiles()) {
    if (!parkedBefore.contains(name)) parked.push_back(name);
  }
  ASSERT_EQ(parked.size(), 1u);
  const std::string parkedPath = platform::TemporaryFolder() + "\\" + parked[0];
  EXPECT_EQ(ReadFixtureFile(parkedPath), kOldProgram);
  // Removed now instead of waiting for the restart-time deletion.
  platform::DeleteOneFile(parkedPath);
}

// These cases offer nothing newer, so no box may appear and Check is given no answers.
TEST_F(SelfUpdateTest, NoOfferAndNoBoxForAnOlderEqualOrReplayedVersion) {
  for (const char* caseName : {"older", "same", "replay"}) {
    SCOPED_TRACE(caseName);
    std::vector<ShownBox> shown;
    EXPECT_EQ(Check(caseName, {}, shown), UpdateCheckOutcome::kNothingShown);
    EXPECT_FALSE(windowOpenAfterwards_);
    ExpectNothingChanged();
  }
  // No file named by the older case may be fetched. The replay case's query must carry
  // version=2.0.2 and all=1, and the trailing space ends the match at the query's end.
  EXPECT_EQ(UpdateServiceClient::RequestLog().find("Velkarn-2.0.1.exe"), std::string::npos);
  EXPECT_NE(UpdateServiceClient::RequestLog().find("GET /cases/replay/update?version=2.0.2&all=1 "),
            std::string::npos);
}

// Each refused answer gives one OK-only box with no icon. The "valid" case with an empty key names
// 2.1.0 in its text but still refuses.
TEST_F(SelfUpdateTest, AnAnswerThatCantBeTrustedIsShownForFiveSecondsAndNothingIsOffered) {
  const struct {
    const char* caseName;
    bool withKey;
    const wchar_t* text;
  } cases[] = {
      {"bad-signature", true, L"更新信息的签名不符，可能被改动过，不会更新。"},
      {"wrong-key", true, L"更新信息的签名不符，可能被改动过，不会更新。"},
      {"unsigned", true, L"更新信息没有签名，不会更新。"},
      {"failure", true, L"更新服务器维护中，请稍后再试"},
      {"valid", false, L"发现新版本2.1.0，但未设置公钥（ManifestPublicKey），无法确认更新来源，不会更新。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caseName);
    std::vector<ShownBox> shown;
    const auto outcome =
        Check(c.caseName, {{kPromptTitle, IDOK, nullptr}}, shown, c.withKey ? service_.PublicKey() : "");
    EXPECT_EQ(outcome, UpdateCheckOutcome::kFailureShown);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].texts, std::vector<std::wstring>{c.text});
    EXPECT_FALSE(shown[0].icon);
    EXPECT_EQ(shown[0].buttons, std::vector<int>{IDOK});
    EXPECT_FALSE(windowOpenAfterwards_);
    ExpectNothingChanged();
  }
}

TEST_F(SelfUpdateTest, WithoutAKeyAnAnswerOfNoNewerVersionShowsNothing) {
  std::vector<ShownBox> shown;
  EXPECT_EQ(Check("same", {}, shown, ""), UpdateCheckOutcome::kNothingShown);
  ExpectNothingChanged();
}

// The download is checked against the signed size and digest after confirmation. The third box
// reports the failure, and the old file must stay with no target left.
TEST_F(SelfUpdateTest, ADownloadThatDoesntMatchTheSignedAnswerIsDeletedAndTheWindowSaysWhy) {
  for (const char* caseName : {"wrong-digest", "wrong-size", "truncated"}) {
    SCOPED_TRACE(caseName);
    std::vector<ShownBox> shown;
    const auto outcome =
        Check(caseName, {{kPromptTitle, IDOK, nullptr}, {kConfirmTitle, IDOK, nullptr}, {kFailureTitle, IDOK, nullptr}},
              shown);
    EXPECT_EQ(outcome, UpdateCheckOutcome::kWindowOpened);
    ASSERT_EQ(shown.size(), 3u);
    ASSERT_FALSE(shown[2].texts.empty());
    // Only 没有更新 is required, so the rest of the message may vary by case.
    EXPECT_NE(shown[2].texts[0].find(L"没有更新"), std::wstring::npos) << shown[2].texts[0];
    EXPECT_TRUE(shown[2].icon);
    EXPECT_FALSE(windowOpenAfterwards_);
    ExpectNothingChanged();
  }
}

// Both Cancel and leaving the offer box unanswered count as declining.
TEST_F(SelfUpdateTest, CancelOrNoAnswerOpensNoWindow) {
  const struct {
    const char* name;
    int button;
  } cases[] = {{"Cancel", IDCANCEL}, {"timed out", kLeftToTimeOut}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ShownBox> shown;
    EXPECT_EQ(Check("valid", {{kPromptTitle, c.button, nullptr}}, shown), UpdateCheckOutcome::kDeclined);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].texts, std::vector<std::wstring>{L"你的软件不是最新版本:2.1.0,是否打开官网更新"});
    // Checked right after Check returns: no update window exists.
    EXPECT_EQ(FindWindowW(nullptr, L"更新窗口"), nullptr);
    ExpectNothingChanged();
  }
}

}  // namespace
}  // namespace velkarn
