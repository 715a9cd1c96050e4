// The stand-ins started as the console starts them, from copies in scratch folders: each
// records its start beside it, the windowed ones show their name, MySQL and the message
// server listen where their files say, and the web server serves its own folder only.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "platform/processes.h"
#include "standins/loopback_client.h"
#include "support/scratch_directory.h"
#include "support/standin_programs.h"
#include "util/path_text.h"
#include "util/text_rules.h"
#include "zoneconfig/msg_port_patch.h"

namespace velkarn {
namespace {

using testing::BuiltStandIn;
using testing::ExchangeWithLoopback;
using testing::FreeLoopbackPort;
using testing::MakeFixtureDirectory;
using testing::PlaceStandIn;
using testing::ReadFixtureFile;
using testing::ScratchDirectory;
using testing::WaitForStartLines;
using testing::WriteFixtureFile;

constexpr std::uint64_t kPatienceMs = testing::kStandInPatienceMs;

// Between two looks at what a started program has done yet.
void PauseBriefly() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

// A process the test started, ended when the test lets go of it. A program that ended on
// its own may have passed its id on to a process of another test by then, so only a
// process still running the same program file is ended.
class RunningProgram {
 public:
  // The image path is captured at start. When the id is 0 or the path can't be read, it stays
  // empty and the destructor ends nothing.
  explicit RunningProgram(std::uint32_t id) : id_(id), image_(platform::ProcessImagePath(id)) {}
  ~RunningProgram() {
    // Ending the process only while its image path still matches the captured one keeps a reused
    // id from ending an unrelated process.
    if (id_ != 0 && !image_.empty() && platform::ProcessImagePath(id_) == image_) {
      platform::TerminateProcessById(id_, 0);
    }
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;
  std::uint32_t Id() const { return id_; }

 private:
  std::uint32_t id_;
  std::string image_;
};

// A failed start is recorded as a test failure, and the holder then carries id 0, which its
// destructor ignores.
RunningProgram Start(const std::string& program, const std::string& arguments,
                     const std::string& workingDirectory) {
  const auto id = platform::StartProgram(program, arguments, workingDirectory);
  EXPECT_TRUE(id) << program;
  return RunningProgram(id.value_or(0));
}

// What the program on that port answers to `request`, once it listens there.
std::optional<std::string> WaitForAnswer(int port, const std::string& request) {
  // Retries every 20 ms until a connection is made or the limit passes. An empty answer still
  // counts, since only nullopt means no connection.
  const auto deadline = platform::MonotonicMilliseconds() + kPatienceMs;
  std::optional<std::string> answer;
  while (!(answer = ExchangeWithLoopback(port, request)) &&
         platform::MonotonicMilliseconds() < deadline) {
    PauseBriefly();
  }
  return answer;
}

// Whether the process shows a visible top-level window with this caption (waiting for it).
bool ShowsWindow(std::uint32_t processId, const std::string& caption) {
  const auto deadline = platform::MonotonicMilliseconds() + kPatienceMs;
  // The window list is searched at least once. A match needs the same process id, a visible window
  // and an exact caption.
  do {
    for (const platform::WindowId window : platform::TopLevelWindowsInOrder()) {
      const auto state = platform::QueryTopLevelWindow(window);
      if (state && state->processId == processId && state->visible &&
          platform::ReadWindowCaption(window) == caption) {
        return true;
      }
    }
    PauseBriefly();
  } while (platform::MonotonicMilliseconds() < deadline);
  return false;
}

TEST(StandIns, WindowedProgramsRecordTheirStartAndShowTheirName) {
  struct Case {
    const char* file;
    const char* caption;
  };
  // The account server's caption is expected to start with the SERVER_TITLE written to config.ini
  // beside it; the others show their file name.
  for (const Case& c : {Case{"AccountServer.exe", "1区 [V5.0]"}, Case{"Npcserver.exe", "Npcserver"},
                        Case{"NEWMSGOffLine.exe", "NEWMSGOffLine"},
                        Case{"MobileAccountServerV13.exe", "MobileAccountServerV13"},
                        Case{"Corvane.exe", "Corvane"}, Case{"魔域热更新.exe", "魔域热更新"}}) {
    SCOPED_TRACE(c.file);
    ScratchDirectory scratch("windowed");
    const std::string program = scratch / c.file;
    PlaceStandIn(c.file, program);
    WriteFixtureFile(scratch / "config.ini", "[System]\r\nSERVER_TITLE=1区\r\n");
    MakeFixtureDirectory(scratch / "工作");
    // The working folder differs from the program's folder, so the log line can show that both the
    // folder and the arguments were passed on.
    const RunningProgram running = Start(program, "-zone 1", scratch / "工作");

    const std::string name(c.file, std::string_view(c.file).size() - 4);
    const auto lines = WaitForStartLines(scratch / (name + ".log"), 1);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].processId, running.Id());
    EXPECT_EQ(lines[0].workingDirectory, scratch / "工作");
    EXPECT_EQ(lines[0].commandLine, "\"" + program + "\" -zone 1");
    // Only the time's length is checked, against a fixed-width sample with milliseconds, since its
    // value depends on the clock.
    EXPECT_EQ(lines[0].time.size(), std::string("2026-12-15 18:20:01.123").size());
    EXPECT_TRUE(ShowsWindow(running.Id(), c.caption));
  }
}

TEST(StandIns, EveryStartAppendsOneLineInOrder) {
  ScratchDirectory scratch("twice");
  PlaceStandIn("Corvane.exe", scratch / "Corvane.exe");
  const RunningProgram first = Start(scratch / "Corvane.exe", "first", scratch.Path());
  WaitForStartLines(scratch / "Corvane.log", 1);
  const RunningProgram second = Start(scratch / "Corvane.exe", "second", scratch.Path());
  const auto lines = WaitForStartLines(scratch / "Corvane.log", 2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].processId, first.Id());
  EXPECT_EQ(lines[1].processId, second.Id());
  // The times are compared as text, which is chronological for this fixed-width format.
  EXPECT_LE(lines[0].time, lines[1].time);
}

TEST(StandIns, MySqlServerListensOnThePortOfMyIniAndClosesConnections) {
  for (const char* name : {"mysqld-nt", "mysqld"}) {
    SCOPED_TRACE(name);
    ScratchDirectory scratch("mysql");
    MakeFixtureDirectory(scratch / "bin");
    const std::string program = scratch / "bin\\" + name + ".exe";
    PlaceStandIn(std::string(name) + ".exe", program);
    const int port = FreeLoopbackPort();
    // The [client] port differs on purpose: the server must take its port from the [mysqld]
    // section.
    WriteFixtureFile(scratch / "my.ini",
                     "[client]\r\nport=1\r\n[mysqld]\r\nport=" + std::to_string(port) + "\r\n");
    const RunningProgram running = Start(program, "", scratch / "bin");

    // An empty string, not nullopt, shows that the server accepted the connection and then closed
    // it without sending anything.
    EXPECT_EQ(WaitForAnswer(port, "hello"), std::string()) << "accepted, then closed";
    EXPECT_EQ(WaitForStartLines(scratch / "bin\\" + name + ".log", 1).at(0).processId,
              running.Id());
  }
}

TEST(StandIns, ForceStartStartsTheMySqlServerInItsBinFolderAndEnds) {
  ScratchDirectory scratch("force-start");
  MakeFixtureDirectory(scratch / "bin");
  PlaceStandIn("强制启动.exe", scratch / "强制启动.exe");
  PlaceStandIn("mysqld-nt.exe", scratch / "bin\\mysqld-nt.exe");
  const int port = FreeLoopbackPort();
  WriteFixtureFile(scratch / "my.ini", "[mysqld]\r\nport=" + std::to_string(port) + "\r\n");
  // The starter has to launch the server from bin itself; the test only starts the starter.
  const RunningProgram starter = Start(scratch / "强制启动.exe", "", scratch.Path() + "\\");

  const auto server = WaitForStartLines(scratch / "bin\\mysqld-nt.log", 1);
  ASSERT_EQ(server.size(), 1u);
  // The test did not start the server, so its id is taken from the server's log line; holding it
  // here ends the server when the test finishes.
  const RunningProgram mysql(server[0].processId);
  EXPECT_EQ(server[0].workingDirectory, scratch / "bin");
  EXPECT_EQ(WaitForAnswer(port, ""), std::string());
  EXPECT_EQ(WaitForStartLines(scratch / "强制启动.log", 1).at(0).processId, starter.Id());
}

TEST(StandIns, MsgServerListensOnThePortPatchedIntoItsFile) {
  std::string bytes = ReadFixtureFile(BuiltStandIn("MsgServer.exe"));
  const std::string marker("\x79\x00\xBB", 3);
  const std::size_t at = bytes.find(marker);
  // The marker must occur exactly once, so the patch has a single place to write.
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(bytes.find(marker, at + 1), std::string::npos) << "one marker only";
  EXPECT_EQ(bytes.substr(at + 3, 4), std::string("\xB8\x16\x00\x00", 4)) << "5816 until patched";

  ScratchDirectory scratch("msg-server");
  const int port = FreeLoopbackPort();
  // The port is patched into the bytes in memory, and it is this copy that gets started. An answer
  // on that port shows the server used the patched value.
  ASSERT_EQ(PatchMsgPortBytes(bytes, std::to_string(port)), MsgPortPatch::Patched);
  WriteFixtureFile(scratch / "MsgServer.exe", bytes);
  const RunningProgram running = Start(scratch / "MsgServer.exe", "", scratch.Path());

  EXPECT_EQ(WaitForAnswer(port, ""), std::string());
  EXPECT_TRUE(ShowsWindow(running.Id(), "MsgServer"));
  EXPECT_EQ(WaitForStartLines(scratch / "MsgServer.log", 1).at(0).processId, running.Id());
}

TEST(StandIns, WebServerServesTheFilesOfItsFolderOnly) {
  ScratchDirectory scratch("web");
  MakeFixtureDirectory(scratch / "WEB");
  MakeFixtureDirectory(scratch / "WEB\\htfmy");
  PlaceStandIn("ZeRovOduder.exe", scratch / "WEB\\ZeRovOduder.exe");
  const int port = FreeLoopbackPort();
  WriteFixtureFile(scratch / "WEB\\ZeRovOduder.ini",
                   "[Server]\r\nPort=" + std::to_string(port) + "\r\n");
  // The file is large and filled with a repeating byte pattern, so a body that is cut short or out
  // of order won't compare equal.
  std::string patch(200000, '\0');
  for (std::size_t i = 0; i < patch.size(); ++i) patch[i] = static_cast<char>(i * 7);
  WriteFixtureFile(scratch / "WEB\\1640patch.zip", patch);
  WriteFixtureFile(scratch / "WEB\\htfmy\\说明.txt", "readme");
  // This file lies outside the WEB folder; each traversal request below tries to reach it and must
  // be refused.
  WriteFixtureFile(scratch / "secret.txt", "outside");
  const RunningProgram running = Start(scratch / "WEB\\ZeRovOduder.exe", "", scratch.Path());
  // The real requests are sent only once the server accepts connections.
  ASSERT_TRUE(WaitForAnswer(port, ""));

  struct Case {
    const char* request;
    const char* statusLine;
    std::string body;
    std::string header;  // a line the head holds, when not empty
  };
  // GET and HEAD must both report the full file size, while HEAD sends no body.
  const std::string length = "Content-Length: " + std::to_string(patch.size()) + "\r\n";
  const std::string forbidden = "403 Forbidden\n";
  const std::string notFound = "404 Not Found\n";
  // Paths are percent-decoded before lookup and a query string is ignored. Encoded dots, an
  // encoded backslash and a drive letter all get 403, while a folder or a device name gets 404.
  for (const Case& c : {
           Case{"GET /1640patch.zip HTTP/1.1", "HTTP/1.1 200 OK", patch, length},
           Case{"HEAD /1640patch.zip HTTP/1.1", "HTTP/1.1 200 OK", "", length},
           Case{"GET /htfmy/%E8%AF%B4%E6%98%8E.txt?v=2 HTTP/1.0", "HTTP/1.1 200 OK", "readme",
                "Content-Type: text/plain\r\n"},
           Case{"GET /../secret.txt HTTP/1.1", "HTTP/1.1 403 Forbidden", forbidden},
           Case{"GET /htfmy/%2E%2E/%2e%2e/secret.txt HTTP/1.1", "HTTP/1.1 403 Forbidden",
                forbidden},
           Case{"GET /..%5Csecret.txt HTTP/1.1", "HTTP/1.1 403 Forbidden", forbidden},
           Case{"GET /D:%5Csecret.txt HTTP/1.1", "HTTP/1.1 403 Forbidden", forbidden},
           Case{"GET /missing.zip HTTP/1.1", "HTTP/1.1 404 Not Found", notFound},
           Case{"GET /htfmy HTTP/1.1", "HTTP/1.1 404 Not Found", notFound},
           Case{"GET /NUL HTTP/1.1", "HTTP/1.1 404 Not Found", notFound},
           Case{"POST /1640patch.zip HTTP/1.1", "HTTP/1.1 405 Method Not Allowed",
                "405 Method Not Allowed\n"},
       }) {
    SCOPED_TRACE(c.request);
    // Under Wine on a loaded machine an exchange now and then ends without an answer's head
    // (the receive times out after 10 s); that says nothing of the stand-in's answers, so
    // such an exchange is tried again.
    std::optional<std::string> answer;
    // Up to three tries, repeated only while there is no answer or its head has no ending blank
    // line.
    for (int attempt = 0; attempt < 3 && (!answer || answer->find("\r\n\r\n") == std::string::npos);
         ++attempt) {
      answer = ExchangeWithLoopback(port, std::string(c.request) + "\r\nHost: 127.0.0.1\r\n\r\n");
    }
    ASSERT_TRUE(answer);
    const std::size_t headEnd = answer->find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos) << answer->size() << " bytes: " << *answer;
    // The head keeps its final CRLF, so every header line, the last one included, can be found
    // with its trailing CRLF.
    const std::string head = answer->substr(0, headEnd + 2);
    EXPECT_EQ(head.substr(0, head.find("\r\n")), c.statusLine);
    // Everything after the blank line is the body, and it is compared whole.
    EXPECT_EQ(answer->substr(headEnd + 4), c.body);
    if (!c.header.empty()) {
      EXPECT_NE(head.find(c.header), std::string::npos) << head;
    }
  }
}

}  // namespace
}  // namespace velkarn
