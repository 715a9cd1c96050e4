// The server list editor on real windows: Server.dat files read, shown, edited, saved and
// compared byte for byte, the way the operator round-trips them.

#include <gtest/gtest.h>

#include "clienttools/server_dat_bytes.h"
#include "clienttools/server_list_codec.h"
#include "gui/server_list_editor.h"
#include "platform/win32/win32_window_system.h"
#include "support/scratch_directory.h"
#include "win32_test_support.h"

namespace velkarn {
namespace {

using platform::win32::testing::ReadBox;
using platform::win32::testing::ShownBox;
using platform::win32::testing::WhenWindowAppears;
using testing::ReadFixtureFile;
using testing::ScratchDirectory;
using testing::FileBytes;
using testing::WriteFixtureFile;

// Two editions. The second big zone of the first holds texts that are not GBK text, as a
// file masked with another key unmasks to.
constexpr std::string_view kForeignName = "\x81\x20\xFF\x80" "abc";
constexpr std::string_view kForeignServer = "\xFE\x7F\x81";

// A small-zone record of the sample; the three addresses are the same in every one.
void AddSmallZone(FileBytes& file, std::int32_t ordinal, std::string_view server,
                  std::string_view name, std::int32_t number, std::array<std::uint8_t, 4> octets) {
  const SmallZone zone{{std::string(name), std::string(server), "10.0.0.1:9958", "10.0.0.1:9528",
                        "127.0.0.1:8900", "", ""}};
  file.SmallZoneRecord(ordinal, zone, number, octets);
}

// The sample up to its first small zone, which is followed by a second one.
FileBytes SampleFileHead(std::string_view firstBigZone = "电信一区") {
  FileBytes file;
  file.Number(2);
  file.Number(1).Text(firstBigZone).Number(2);
  AddSmallZone(file, 1, "魔域", "龙城", 150, {10, 0, 0, 1});
  return file;
}

// The names of the first big zone and of the small zone with foreign bytes can be changed,
// for the file expected after editing them.
FileBytes SampleFile(std::string_view firstBigZone = "电信一区",
                     std::string_view foreignSmallZone = "\xFF\xFF") {
  FileBytes file = SampleFileHead(firstBigZone);
  AddSmallZone(file, 2, "魔域", "凤凰", -7, {0, 0, 0, 9});
  file.Number(2).Text(kForeignName).Number(1);
  AddSmallZone(file, 1, kForeignServer, foreignSmallZone, 0, {192, 168, 1, 255});
  file.Number(1);
  file.Number(1).Text("怀旧大区").Number(1);
  AddSmallZone(file, 1, "魔域", "长安", 5816, {127, 0, 0, 1});
  return file;
}

class ServerListEditorOnWin32 : public ::testing::Test {
 protected:
  ServerListEditorOnWin32()
      : scratch("server-list-win32"),
        windows(platform::MakeWin32WindowSystem()),
        editor(*windows, nullptr, list) {
    editor.Show();
  }

  platform::Window& W() { return editor.Window(); }
  platform::Grid& Big() { return *W().Find<platform::Grid>("高级表格_大区"); }
  platform::Grid& Small() { return *W().Find<platform::Grid>("高级表格_小区"); }
  platform::ListView& Editions() { return *W().Find<platform::ListView>("超级列表框_版本类型"); }
  std::string FilePath() const { return scratch / "Server.dat"; }

  // Clicks a button and answers the message box it opens with OK; gives what the box showed.
  ShownBox ClickAndAnswer(const char* button) {
    ShownBox shown;
    WhenWindowAppears box(L"#32770", [&](HWND window) {
      shown = ReadBox(window);
      SendMessageW(GetDlgItem(window, IDOK), BM_CLICK, 0, 0);
    });
    W().Find<platform::Button>(button)->Click();
    EXPECT_TRUE(box.Acted()) << button << " showed no message box";
    return shown;
  }

  void Open(std::string_view bytes) {
    WriteFixtureFile(FilePath(), bytes);
    W().Find<platform::TextBox>("编辑框_文件路径")->TypeText(FilePath());
  }

  std::vector<std::string> Column(platform::Grid& grid, int column) {
    std::vector<std::string> texts;
    for (int row = 1; row < grid.RowCount(); ++row) texts.push_back(grid.Cell(row, column));
    return texts;
  }

  ScratchDirectory scratch;
  std::unique_ptr<platform::WindowSystem> windows;
  ServerList list;
  ServerListEditor editor;
};

TEST_F(ServerListEditorOnWin32, ReadBrowseAndSaveGiveTheSameBytes) {
  const std::string original = SampleFile().str();
  Open(original);
  W().Find<platform::Button>("按钮_读取")->Click();

  ASSERT_EQ(Editions().RowCount(), 2);
  EXPECT_EQ(Editions().Cell(0, 0), "正式版");
  EXPECT_EQ(Editions().Cell(1, 0), "怀旧版");
  EXPECT_EQ(Column(Big(), 0), (std::vector<std::string>{"2", "1"}));
  EXPECT_EQ(Big().Cell(1, 1), "电信一区");
  EXPECT_EQ(Column(Small(), 0), (std::vector<std::string>{"龙城", "凤凰"}));
  EXPECT_EQ(Column(Small(), 1), (std::vector<std::string>{"魔域", "魔域"}));
  EXPECT_EQ(Column(Small(), 5), (std::vector<std::string>{"150", "-7"}));  // hidden columns
  EXPECT_EQ(Column(Small(), 6), (std::vector<std::string>{"10.0.0.1", "0.0.0.9"}));

  // Browsing the zone of foreign bytes and releasing V in both grids changes nothing.
  Big().ClickCell(2, 1);
  EXPECT_EQ(Small().RowCount(), 2);
  EXPECT_EQ(Small().Cell(1, 6), "192.168.1.255");
  Small().PressKey(ServerListEditor::kWriteBackKey);
  Big().PressKey(ServerListEditor::kWriteBackKey);
  Editions().ClickRow(1);
  EXPECT_EQ(Column(Small(), 0), std::vector<std::string>{"长安"});

  const ShownBox saved = ClickAndAnswer("按钮_保存");
  EXPECT_EQ(saved.title, L"保存成功！");
  EXPECT_EQ(ReadFixtureFile(FilePath()), original);
}

TEST_F(ServerListEditorOnWin32, EditedCellsAreSavedAndTheRestKeepsItsBytes) {
  Open(SampleFile().str());
  W().Find<platform::Button>("按钮_读取")->Click();
  Big().ClickCell(2, 1);
  Small().EditCell(1, kZoneName, "新小区");
  Big().EditCell(1, 1, "网通一区");
  ClickAndAnswer("按钮_保存");

  EXPECT_EQ(ReadFixtureFile(FilePath()), SampleFile("网通一区", "新小区").str());
}

TEST_F(ServerListEditorOnWin32, DamagedFileSaysWhereAndShowsWhatCameBefore) {
  // Cut inside the second small zone of the first big zone.
  const std::size_t head = SampleFileHead().size();
  Open(SampleFile().str().substr(0, head + 10));

  const ShownBox damaged = ClickAndAnswer("按钮_读取");
  EXPECT_EQ(damaged.title, L"文件损坏！");
  EXPECT_TRUE(damaged.icon);
  // The second small zone's ordinal (4 bytes) is whole; its first length is cut.
  const std::wstring position = std::to_wstring(head + 4 + 1);
  ASSERT_EQ(damaged.texts.size(), 1u);
  EXPECT_EQ(damaged.texts[0], L"文件已损坏：第" + position + L"字节起的数据无法读取，列表只显示此前读出的内容。");
  EXPECT_EQ(Editions().RowCount(), 1);
  EXPECT_EQ(Column(Big(), 0), std::vector<std::string>{"1"});
  EXPECT_EQ(Column(Small(), 0), std::vector<std::string>{"龙城"});
}

}  // namespace
}  // namespace velkarn
