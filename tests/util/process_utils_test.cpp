/*
 * Starts a copy of the helper program, found beside the test executable, under a chosen file name
 * and caption. It then checks that ProcessIdsByName finds it by its whole file name in any ASCII
 * case, and that FindProcessWindow and WindowCaption read back its window, including GBK text.
 * HelperProcess starts the copy in its constructor and terminates it in its destructor.
 */
#include "util/process_utils.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/file_system.h"
#include "support/scratch_directory.h"
#include "util/path_text.h"

namespace velkarn {
namespace {

using testing::ScratchDirectory;

// Starts the caption-window helper under another executable name and ends it afterwards.
class HelperProcess {
 public:
  HelperProcess(const ScratchDirectory& scratch, const std::string& exeName,
                const std::string& caption) {
    // VELKARN_HELPER_EXE names the helper, which is looked for in the folder of the running test
    // program.
    const std::string helper =
        TextUpToLastSeparator(platform::CurrentProgramPath()) + VELKARN_HELPER_EXE;
    const auto bytes = platform::ReadFileBytes(helper);
    EXPECT_TRUE(bytes) << helper;
    const std::string copy = scratch / exeName;
    // value_or writes an empty file after a failed read, so the test goes on and the failure shows
    // in the EXPECTs instead of a bad optional access.
    testing::WriteFixtureFile(copy, bytes.value_or(""));
    // A failed start leaves id_ at 0, which the destructor treats as nothing to terminate.
    id_ = platform::StartProgram(copy, caption, scratch.Path()).value_or(0);
    EXPECT_NE(id_, 0u);
  }
  ~HelperProcess() {
    if (id_) platform::TerminateProcessById(id_, 0);
  }
  std::uint32_t Id() const { return id_; }

 private:
  std::uint32_t id_ = 0;
};

// Calls FindProcessWindow again and again until it returns a nonzero window or 20000 ms of
// monotonic time have passed, giving 0 in the second case.
platform::WindowId WaitForProcessWindow(std::uint32_t id) {
  const auto deadline = platform::MonotonicMilliseconds() + 20000;
  while (platform::MonotonicMilliseconds() < deadline) {
    if (auto window = FindProcessWindow(id, 1000)) return window;
  }
  return 0;
}

TEST(ProcessUtils, FindsProcessesByNameIgnoringCase) {
  ScratchDirectory scratch("by-name");
  HelperProcess helper(scratch, "AccountServer.exe", "x");
  for (const char* name : {"accountserver.exe", "ACCOUNTSERVER.EXE", "AccountServer.exe"}) {
    SCOPED_TRACE(name);
    const auto found = ProcessIdsByName(name);
    // count must agree with the number of ids returned.
    EXPECT_EQ(found.count, static_cast<int>(found.ids.size()));
    EXPECT_NE(std::find(found.ids.begin(), found.ids.end(), helper.Id()), found.ids.end());
  }
  EXPECT_EQ(ProcessIdsByName("AccountServer").count, 0) << "the whole file name must match";
  EXPECT_EQ(ProcessIdsByName("no-such-program.exe").count, 0);
}

TEST(ProcessUtils, FindsTheVisibleUnownedWindowAndReadsItsChineseCaption) {
  ScratchDirectory scratch("window");
  HelperProcess helper(scratch, "魔域服务.exe", "魔域一区 [V5.0]");
  const auto window = WaitForProcessWindow(helper.Id());
  ASSERT_NE(window, 0u);
  EXPECT_EQ(WindowCaption(window), "魔域一区 [V5.0]");
  // Only the ASCII letters of the extension differ in case here, and the GBK part must match as it
  // is.
  const auto found = ProcessIdsByName("魔域服务.EXE");
  EXPECT_NE(std::find(found.ids.begin(), found.ids.end(), helper.Id()), found.ids.end());
}

TEST(ProcessUtils, NoWindowForAProcessWithoutOne) {
  // The test process itself has no window, and a zero window reads as an empty caption.
  EXPECT_EQ(FindProcessWindow(platform::CurrentProcessId(), 1000), 0u);
  EXPECT_EQ(WindowCaption(0), "");
}

}  // namespace
}  // namespace velkarn
