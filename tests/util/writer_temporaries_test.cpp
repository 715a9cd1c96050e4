// The temporary files killed writers leave beside their targets: which names are theirs,
// and which of them the next write into the folder removes.

#include "platform/writer_temporaries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "deploy/held_open_file.h"
#include "platform/file_system.h"
#include "platform/file_writer.h"
#include "platform/processes.h"
#include "support/scratch_directory.h"

namespace velkarn {
namespace {

using testing::PathExists;
using testing::ScratchDirectory;
using testing::WriteFixtureFile;

TEST(WriterTemporaries, OnlyTheWritersOwnNamesCount) {
  struct Case {
    const char* name;
    bool temporary;
  } cases[] = {
      {"MsgServer.exe.~1234-7.tmp", true},
      {"map1.dmap.~88-1.part", true},
      {"地图.ini.~4-2.part", true},
      {"readme.part", false},          // a file of the package
      {"a.~b.part", false},
      {".~12-1.tmp", false},           // no target name before the marker
      {"x.~12-.tmp", false},
      {"x.~-3.tmp", false},
      {"x.~12-3.tmp.bak", false},
      {"x.~12-3.txt", false},
      {"x.~99999999999-1.tmp", false},  // no process id is that large
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::IsWriterTemporaryName(c.name), c.temporary);
  }
}

// The first write into a folder removes what writers that no longer run left there, and
// nothing else: not a running writer's file, not one a program holds open, not the
// package's own files that merely look alike.
TEST(WriterTemporaries, TheFirstWriteIntoAFolderRemovesDeadWritersLeftovers) {
  ScratchDirectory scratch("writer-leftovers");
  const auto processes = platform::SnapshotProcesses();
  ASSERT_TRUE(processes);
  const auto other = std::find_if(processes->begin(), processes->end(), [](const platform::ProcessEntry& p) {
    return p.id != 0 && p.id != platform::CurrentProcessId();
  });
  ASSERT_NE(other, processes->end());
  const std::string running = std::to_string(other->id);
  const std::string self = std::to_string(platform::CurrentProcessId());
  // No process has an id this large, under Windows or Wine.
  const std::string gone = "4000000000";

  const std::set<std::string> removed = {"MsgServer.exe.~" + gone + "-1.tmp", "map.dmap.~" + gone + "-9.part"};
  const std::set<std::string> kept = {"config.ini.~" + running + "-1.tmp", "config.ini.~" + self + "-999999.tmp",
                                      "held.ini.~" + gone + "-2.tmp", "readme.part", "notes.~1-2.txt"};
  for (const auto& names : {removed, kept}) {
    for (const std::string& name : names) WriteFixtureFile(scratch / name, "left");
  }
  testing::HeldOpenFile held(scratch / ("held.ini.~" + gone + "-2.tmp"));

  ASSERT_TRUE(platform::ReplaceFileBytes(scratch / "config.ini", "[a]\r\n"));

  for (const std::string& name : removed) EXPECT_FALSE(PathExists(scratch / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(PathExists(scratch / name)) << name;
}

TEST(WriterTemporaries, FileWriterCleansItsFolderToo) {
  ScratchDirectory scratch("writer-leftovers-part");
  const std::string leftover = scratch / "MsgServer.exe.~4000000000-3.part";
  WriteFixtureFile(leftover, "8 MB once");
  auto writer = platform::FileWriter::Create(scratch / "MsgServer.exe");
  ASSERT_TRUE(writer);
  ASSERT_TRUE(writer->Write("MZ") && writer->Commit());
  EXPECT_FALSE(PathExists(leftover));
  EXPECT_EQ(testing::ReadFixtureFile(scratch / "MsgServer.exe"), "MZ");
}

}  // namespace
}  // namespace velkarn
