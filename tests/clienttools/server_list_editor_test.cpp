/*
 * Tests the server list editor against the headless window system. Each test builds the editor
 * over the fixture's ServerList and drives it only through named controls: typing a path, clicking
 * buttons, choosing right-click menu items, editing grid cells and pressing keys. It then compares
 * the model, the grid rows and the messages and dialog log the headless system recorded. Files go
 * through a scratch directory, and expected bytes come from SaveServerList, so every read and save
 * is checked against the codec. In both grids row 0 is the header row and data starts at row 1.
 */
#include "gui/server_list_editor.h"

#include <gtest/gtest.h>

#include "clienttools/server_list_codec.h"
#include "platform/headless/headless_window_system.h"
#include "support/scratch_directory.h"

namespace velkarn {
namespace {

using platform::MessageForm;
using platform::headless::HeadlessGrid;
using platform::headless::HeadlessMenu;
using platform::headless::ShownMessage;
using testing::ReadFixtureFile;
using testing::ScratchDirectory;
using testing::WriteFixtureFile;
using Rows = std::vector<std::vector<std::string>>;

// The seven cells are in small-grid column order: name, server, three addresses, then the number
// and address shown in the hidden columns.
SmallZone Zone(const std::string& name, const std::string& server, const std::string& number = "150",
               const std::string& address = "1.2.3.4") {
  return {{name, server, "10.0.0.1:9958", "10.0.0.2:5816", "10.0.0.3:5817", number, address}};
}

// Two editions; the first has two big zones, the second one.
ServerList SampleList() {
  // The Phoenix zone gives its hidden cells values other than the defaults, so a test can tell its
  // row from its neighbour's.
  return {{{{{"电信一区", {Zone("龙城", "魔域"), Zone("Phoenix", "Server2", "-7", "0.0.0.9")}},
             {"网通区", {Zone("天津", "魔域")}}}},
           {{{"怀旧大区", {Zone("长安", "魔域")}}}}}};
}

class ServerListEditorTest : public ::testing::Test {
 protected:
  // Members initialise in declaration order, so scratch, windows and list are built before the
  // editor that is given windows and list.
  ServerListEditorTest() : scratch("server-list-editor"), editor(windows, nullptr, list) {}

  platform::Window& W() { return editor.Window(); }
  platform::Grid& Big() { return *W().Find<platform::Grid>("高级表格_大区"); }
  platform::Grid& Small() { return *W().Find<platform::Grid>("高级表格_小区"); }
  platform::ListView& Editions() { return *W().Find<platform::ListView>("超级列表框_版本类型"); }
  void Click(const char* button) { W().Find<platform::Button>(button)->Click(); }
  void Type(const char* box, std::string_view text) { W().Find<platform::TextBox>(box)->TypeText(text); }
  std::string FilePath() const { return scratch / "Server.dat"; }

  // Loads bytes the way an operator would: write the file, type its path, press 读取.
  void ReadBytes(std::string_view bytes) {
    WriteFixtureFile(FilePath(), bytes);
    Type("编辑框_文件路径", FilePath());
    Click("按钮_读取");
  }
  // The menu item must be queued before the right click, because the click opens the menu and the
  // headless system answers it with the queued item.
  void RightClickMenu(platform::Grid& grid, int row, const char* item) {
    windows.ChooseNextMenuItem(item);
    grid.RightClickCell(row, 0);
  }

  // Skips header row 0, and takes the column count from the headless grid so the zero-width hidden
  // columns are read too.
  static Rows DataRows(const platform::Grid& grid) {
    Rows rows;
    const int columns = static_cast<int>(static_cast<const HeadlessGrid&>(grid).Columns().size());
    for (int row = 1; row < grid.RowCount(); ++row) {
      std::vector<std::string> cells;
      for (int column = 0; column < columns; ++column) cells.push_back(grid.Cell(row, column));
      rows.push_back(std::move(cells));
    }
    return rows;
  }
  // The edition list view has no header row, so labels start at row 0.
  std::vector<std::string> EditionLabels() {
    std::vector<std::string> labels;
    for (int row = 0; row < Editions().RowCount(); ++row) labels.push_back(Editions().Cell(row, 0));
    return labels;
  }
  static std::vector<std::string> Cells(const SmallZone& zone) {
    return {zone.cells.begin(), zone.cells.end()};
  }

  ScratchDirectory scratch;
  platform::headless::HeadlessWindowSystem windows;
  ServerList list;
  ServerListEditor editor;
};

TEST_F(ServerListEditorTest, WindowShowsItsControlsColumnsAndMenus) {
  editor.Show();
  EXPECT_EQ(W().Caption(), "服务器列表编辑器     （右键列表删除或新增大小区）");
  EXPECT_EQ(W().Bounds().width, 900);
  EXPECT_EQ(W().Bounds().height, 467);
  // Log records dialogs and menus, so an empty log right after Show means no modal dialog was
  // opened.
  EXPECT_TRUE(windows.Log().empty()) << "the editor must not run modally";

  struct Expected {
    const char* name;
    const char* text;
    platform::Rect bounds;
  };
  const Expected controls[] = {
      {"标签1", "文件路径:", {25, 9, 60, 24}},         {"编辑框_文件路径", "", {79, 11, 650, 21}},
      {"按钮_选路径", "选", {730, 8, 24, 24}},         {"按钮_读取", "读取", {28, 44, 70, 28}},
      {"按钮_保存", "保存", {100, 44, 70, 28}},        {"按钮_清空", "清空", {819, 42, 70, 28}},
      {"标签6", "版本分区", {16, 77, 100, 24}},        {"标签2", "大区列表", {163, 77, 100, 24}},
      {"编辑框_寻找大区", "", {273, 81, 90, 21}},      {"按钮_寻找大区", "找", {365, 81, 32, 21}},
      {"标签4", "小区列表", {414, 77, 100, 24}},       {"编辑框_寻找小区", "", {764, 81, 90, 21}},
      {"按钮_寻找小区", "找", {856, 80, 32, 21}},      {"超级列表框_版本类型", "", {12, 106, 140, 300}},
      {"高级表格_大区", "", {159, 106, 240, 300}},     {"高级表格_小区", "", {408, 106, 480, 300}},
      {"进度条1", "", {15, 451, 860, 14}}};
  for (const Expected& expected : controls) {
    SCOPED_TRACE(expected.name);
    const platform::Control* control = W().FindControl(expected.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Text(), expected.text);
    const platform::Rect bounds = control->Bounds();
    // Comparing vectors makes a failure print all four numbers at once.
    EXPECT_EQ((std::vector<int>{bounds.x, bounds.y, bounds.width, bounds.height}),
              (std::vector<int>{expected.bounds.x, expected.bounds.y, expected.bounds.width,
                                expected.bounds.height}));
  }
  EXPECT_TRUE(W().FindControl("按钮_读取")->HasFocus());

  const auto columns = [](platform::Grid& grid) {
    std::vector<std::pair<std::string, int>> shown;
    for (const platform::Column& column : static_cast<HeadlessGrid&>(grid).Columns()) {
      shown.emplace_back(column.header, column.width);
    }
    return shown;
  };
  using Shown = std::vector<std::pair<std::string, int>>;
  // The big grid's first column holds a count of small zones, not stored text.
  EXPECT_EQ(columns(Big()), (Shown{{"小区数量", 60}, {"大区名字", 150}}));
  // Width 0 hides the last four small-zone columns, yet the grid still has one column per
  // SmallZone cell.
  EXPECT_EQ(columns(Small()), (Shown{{"小区名字", 150}, {"服务器名", 150}, {"IP端口", 150}, {"IP端口1", 0},
                                     {"IP端口2", 0}, {"未知数据_端口号", 0}, {"未知数据_IP", 0}}));
  // The header row carries the column headers as ordinary cell text.
  EXPECT_EQ(Big().Cell(0, 1), "大区名字");
  EXPECT_EQ(Small().Cell(0, 6), "未知数据_IP");
  for (const char* menu : {"大区右键菜单", "小区右键菜单"}) {
    SCOPED_TRACE(menu);
    ASSERT_NE(W().FindMenu(menu), nullptr);
    EXPECT_EQ(static_cast<HeadlessMenu*>(W().FindMenu(menu))->ShownItems(),
              (std::vector<std::string>{"新增一行", "删除此行"}));
  }
}

TEST_F(ServerListEditorTest, ChooseFileFillsThePathAndCancelKeepsIt) {
  // AnswerNextDialog sets what the file dialog returns; nullopt acts as Cancel, which must leave
  // the path typed earlier.
  windows.AnswerNextDialog("D:\\客户端\\Server.dat");
  Click("按钮_选路径");
  EXPECT_EQ(W().Find<platform::TextBox>("编辑框_文件路径")->Text(), "D:\\客户端\\Server.dat");
  windows.AnswerNextDialog(std::nullopt);
  Click("按钮_选路径");
  EXPECT_EQ(W().Find<platform::TextBox>("编辑框_文件路径")->Text(), "D:\\客户端\\Server.dat");
  EXPECT_EQ(windows.Log(), (std::vector<std::string>{"dialog 读取服务器列表", "dialog 读取服务器列表"}));
}

TEST_F(ServerListEditorTest, ReadShowsEditionsBigZonesAndSmallZonesWithHiddenColumns) {
  list.editions.emplace_back();  // read replaces what the list held
  ReadBytes(SaveServerList(SampleList()));
  // Reading fills the very ServerList the editor was built over.
  EXPECT_EQ(list, SampleList());
  EXPECT_EQ(EditionLabels(), (std::vector<std::string>{"正式版", "怀旧版"}));
  // After a read the first edition is selected and its first big zone's small zones are shown.
  EXPECT_EQ(Editions().SelectedRow(), 0);
  EXPECT_EQ(DataRows(Big()), (Rows{{"2", "电信一区"}, {"1", "网通区"}}));
  EXPECT_EQ(DataRows(Small()),
            (Rows{Cells(Zone("龙城", "魔域")), Cells(Zone("Phoenix", "Server2", "-7", "0.0.0.9"))}));
  // The progress bar ends at 100 once a read completes.
  EXPECT_EQ(W().Find<platform::ProgressBar>("进度条1")->Position(), 100);

  // Clicking a big-zone row shows that zone's small zones; row 2 is 网通区.
  Big().ClickCell(2, 1);
  EXPECT_EQ(DataRows(Small()), (Rows{Cells(Zone("天津", "魔域"))}));
  Big().ClickCell(0, 1);  // the header row shows nothing new
  EXPECT_EQ(DataRows(Small()), (Rows{Cells(Zone("天津", "魔域"))}));

  // Selecting another edition refills the big grid and shows its first big zone's small zones.
  Editions().ClickRow(1);
  EXPECT_EQ(DataRows(Big()), (Rows{{"1", "怀旧大区"}}));
  EXPECT_EQ(DataRows(Small()), (Rows{Cells(Zone("长安", "魔域"))}));
  EXPECT_TRUE(windows.Messages().empty());
}

TEST_F(ServerListEditorTest, ReadLabelsEditionsByOrderThenByPosition) {
  ServerList six;
  // Six editions, each with one empty big zone, so the first five take the fixed names and the
  // sixth falls back to a position label.
  for (int i = 0; i < 6; ++i) six.editions.push_back({{{"区" + std::to_string(i), {}}}});
  ServerList firstFive = six;
  firstFive.editions.pop_back();
  ReadBytes(SaveServerList(six));
  // The fallback label is 位置： followed by one more than the saved size of the first five editions,
  // which is the sixth edition's one-based starting byte.
  EXPECT_EQ(EditionLabels(),
            (std::vector<std::string>{"正式版", "怀旧版", "掉钱版", "腾讯版", "BOSS版",
                                      "位置：" + std::to_string(SaveServerList(firstFive).size() + 1)}));
}

TEST_F(ServerListEditorTest, ReadOfAnEmptyFileShowsOneEmptyEdition) {
  // Even an empty file yields one edition, 正式版, and grids holding only their header rows.
  ReadBytes("");
  EXPECT_EQ(EditionLabels(), (std::vector<std::string>{"正式版"}));
  EXPECT_EQ(Big().RowCount(), 1);
  EXPECT_EQ(Small().RowCount(), 1);
}

TEST_F(ServerListEditorTest, ReadWithoutAFileChangesNothing) {
  list = SampleList();
  // A missing file, a directory and an empty path must all leave the list and the edition view
  // untouched and show no message.
  for (const std::string& path : {scratch / "missing.dat", scratch.Path(), std::string()}) {
    SCOPED_TRACE(path);
    Type("编辑框_文件路径", path);
    Click("按钮_读取");
    EXPECT_EQ(list, SampleList());
    EXPECT_EQ(Editions().RowCount(), 0);
  }
  EXPECT_TRUE(windows.Messages().empty());
}

TEST_F(ServerListEditorTest, DamagedFileShowsWhatCameBeforeAndWhereTheDamageIs) {
  // A second edition block claiming five big zones with nothing after its count.
  const std::string good = SaveServerList(SampleList());
  // The appended four bytes are the little-endian 32-bit value 5, read as a big-zone count.
  ReadBytes(good + std::string("\x05\x00\x00\x00", 4));
  // The cut edition still gets a label, so three appear: two read whole and the damaged one.
  EXPECT_EQ(EditionLabels(), (std::vector<std::string>{"正式版", "怀旧版", "掉钱版"}));
  EXPECT_EQ(DataRows(Big()), (Rows{{"2", "电信一区"}, {"1", "网通区"}}));
  // The reported position is one-based, so the first appended byte at index good.size() is
  // reported as good.size() + 1.
  const std::string position = std::to_string(good.size() + 1);
  EXPECT_EQ(windows.Messages(),
            (std::vector<ShownMessage>{{"文件已损坏：第" + position + "字节起的数据无法读取，列表只显示此前读出的内容。",
                                        "文件损坏！", MessageForm::Error}}));
}

// EditCell reaches the model at once, while SetCell only changes the grid until kWriteBackKey is
// released in that grid.
TEST_F(ServerListEditorTest, EditedCellsAndKeyVWriteBackAndSaveGivesTheirBytes) {
  ReadBytes(SaveServerList(SampleList()));
  ServerList expected = SampleList();

  Big().EditCell(2, 1, "网通二区");
  expected.editions[0].bigZones[1].name = "网通二区";
  Big().EditCell(1, 0, "99");  // the count column is never written back

  Small().EditCell(1, 1, "新服务器");
  // Small row 1 maps to small zone index 0 of the shown big zone.
  expected.editions[0].bigZones[0].SetCell(0, kServerName, "新服务器");

  // Cells put into the hidden columns reach the model when V is released in the grid.
  const std::vector<std::string> hidden = {"127.0.0.1:1", "127.0.0.1:2", "321", "9.8.7.6"};
  // Columns 3 to 6 are the hidden ones, matching cells kAddress1 through the last SmallZone cell.
  for (int column = 3; column < 7; ++column) Small().SetCell(2, column, hidden[column - 3]);
  Small().PressKey(ServerListEditor::kWriteBackKey);
  for (std::size_t cell = kAddress1; cell < kSmallZoneCellCount; ++cell) {
    expected.editions[0].bigZones[0].SetCell(1, static_cast<SmallZoneCell>(cell),
                                             hidden[cell - kAddress1]);
  }
  Big().SetCell(1, 1, "电信大区");
  // The first save must show that neither the SetCell nor a key other than kWriteBackKey reached
  // the model.
  Big().PressKey('W');  // another key writes nothing back
  Click("按钮_保存");
  EXPECT_EQ(ReadFixtureFile(FilePath()), SaveServerList(expected));
  // Releasing kWriteBackKey in the big grid copies its shown names into the model before the
  // second save.
  Big().PressKey(ServerListEditor::kWriteBackKey);
  expected.editions[0].bigZones[0].name = "电信大区";
  Click("按钮_保存");

  ServerList reloaded;
  // Loading the saved bytes back checks the model that was saved, not only its bytes.
  LoadServerList(ReadFixtureFile(FilePath()), reloaded);
  EXPECT_EQ(reloaded, expected);
  EXPECT_EQ(W().Find<platform::ProgressBar>("进度条1")->Position(), 100);
  const ShownMessage saved{"保存文件：" + FilePath(), "保存成功！", MessageForm::Information};
  // Each successful save shows one information message naming the path.
  EXPECT_EQ(windows.Messages(), (std::vector<ShownMessage>{saved, saved}));
}

TEST_F(ServerListEditorTest, SaveFailureSaysSoAndShowsNoSuccess) {
  ReadBytes(SaveServerList(SampleList()));
  // The directory does not exist, so the write must fail without creating the file.
  const std::string path = scratch / "无此目录\\Server.dat";
  Type("编辑框_文件路径", path);
  Click("按钮_保存");
  EXPECT_FALSE(testing::PathExists(path));
  // A failed save reports in the information form, not the error form.
  EXPECT_EQ(windows.Messages(),
            (std::vector<ShownMessage>{{"保存文件失败：" + path, "保存失败！", MessageForm::Information}}));
}

TEST_F(ServerListEditorTest, AddBigZoneWithNothingLoadedCreatesTheFirstEdition) {
  // With no editions at all, adding a big zone creates and selects edition 正式版 first.
  RightClickMenu(Big(), 0, "新增一行");
  EXPECT_EQ(EditionLabels(), (std::vector<std::string>{"正式版"}));
  EXPECT_EQ(Editions().SelectedRow(), 0);
  // A new big zone comes with one small zone holding these default cells.
  const std::vector<std::string> newZone = {"新建小区", "请输入真实服务器名", "请输入游戏ACC_IP端口",
                                            "127.0.0.1:8900", "127.0.0.1:8900", "150", "0.0.0.0"};
  EXPECT_EQ(DataRows(Big()), (Rows{{"1", "新建大区"}}));
  EXPECT_EQ(DataRows(Small()), (Rows{newZone}));
  // Adding again appends a second default big zone to the same edition.
  RightClickMenu(Big(), 1, "新增一行");
  EXPECT_EQ(DataRows(Big()), (Rows{{"1", "新建大区"}, {"1", "新建大区"}}));
  ASSERT_EQ(list.editions.size(), 1u);
  EXPECT_EQ(list.editions[0].bigZones.size(), 2u);
  EXPECT_EQ(windows.Log(), (std::vector<std::string>{"menu 大区右键菜单: 新增一行", "menu 大区右键菜单: 新增一行"}));
}

TEST_F(ServerListEditorTest, AddBigZoneWithEditionsButNoneSelectedDoesNothing) {
  list = SampleList();
  // The list has editions, but none was read into the view, so nothing is selected and the add is
  // ignored.
  RightClickMenu(Big(), 0, "新增一行");
  EXPECT_EQ(list, SampleList());
  EXPECT_EQ(Big().RowCount(), 1);
}

TEST_F(ServerListEditorTest, DeleteAndAddSmallZones) {
  ReadBytes(SaveServerList(SampleList()));
  // A small zone added on its own uses different placeholder texts from the one created with a new
  // big zone.
  const std::vector<std::string> added = {"新建小区名", "请输入真实服务器名（一般为 魔域）", "请输入游戏ACC_IP端口",
                                          "127.0.0.1:8900", "127.0.0.1:8900", "150", "0.0.0.0"};
  RightClickMenu(Small(), 1, "删除此行");
  EXPECT_EQ(DataRows(Small()), (Rows{Cells(Zone("Phoenix", "Server2", "-7", "0.0.0.9"))}));
  // Deleting a small zone also lowers the big zone's count cell from 2 to 1.
  EXPECT_EQ(DataRows(Big()), (Rows{{"1", "电信一区"}, {"1", "网通区"}}));

  // Adding from the header row appends at the end and moves the cursor to the new row, column 0.
  RightClickMenu(Small(), 0, "新增一行");
  EXPECT_EQ(DataRows(Small()), (Rows{Cells(Zone("Phoenix", "Server2", "-7", "0.0.0.9")), added}));
  EXPECT_EQ((std::pair{Small().CursorRow(), Small().CursorColumn()}), (std::pair{2, 0}));
  EXPECT_EQ(DataRows(Big()), (Rows{{"2", "电信一区"}, {"1", "网通区"}}));
  EXPECT_EQ(Cells(list.editions[0].bigZones[0].SmallZoneAt(1)), added);

  RightClickMenu(Small(), 0, "删除此行");  // the header row names no small zone
  EXPECT_EQ(list.editions[0].bigZones[0].SmallZoneCount(), 2u);
}

TEST_F(ServerListEditorTest, AfterDeletingABigZoneAddingASmallZoneGoesToTheZoneNowAtThatIndex) {
  ReadBytes(SaveServerList(SampleList()));
  // Deleting big row 1 removes 电信一区, so 网通区 moves to index 0 and the small grid is emptied.
  RightClickMenu(Big(), 1, "删除此行");
  EXPECT_EQ(DataRows(Big()), (Rows{{"1", "网通区"}}));
  EXPECT_EQ(Small().RowCount(), 1);
  // The emptied grid shows no small zone, so V writes none back.
  Small().PressKey(ServerListEditor::kWriteBackKey);
  EXPECT_EQ(list.editions[0].bigZones[0].SmallZoneAt(0), Zone("天津", "魔域"));

  // The add goes to the big zone at the index the small grid belonged to, now 网通区, appended after
  // 天津.
  RightClickMenu(Small(), 0, "新增一行");
  ASSERT_EQ(list.editions[0].bigZones[0].SmallZoneCount(), 2u);
  EXPECT_EQ(list.editions[0].bigZones[0].SmallZoneAt(0), Zone("天津", "魔域"));
  EXPECT_EQ(DataRows(Small()).size(), 2u);
  EXPECT_EQ(DataRows(Small())[0], Cells(Zone("天津", "魔域")));
  EXPECT_EQ(DataRows(Big()), (Rows{{"2", "网通区"}}));

  RightClickMenu(Big(), 1, "删除此行");
  // With the last big zone deleted, index 0 names no big zone and the add does nothing.
  RightClickMenu(Small(), 0, "新增一行");  // no big zone at that index any more
  EXPECT_TRUE(list.editions[0].bigZones.empty());
  EXPECT_EQ(Small().RowCount(), 1);
}

TEST_F(ServerListEditorTest, ClearEmptiesOnlyTheSelectedEdition) {
  ReadBytes(SaveServerList(SampleList()));
  Editions().ClickRow(1);
  // Clearing removes every big zone of the selected edition only; edition 0 keeps its rows.
  Click("按钮_清空");
  EXPECT_EQ(Big().RowCount(), 1);
  EXPECT_EQ(Small().RowCount(), 1);
  ServerList expected = SampleList();
  expected.editions[1].bigZones.clear();
  EXPECT_EQ(list, expected);
  Editions().ClickRow(0);
  EXPECT_EQ(DataRows(Big()), (Rows{{"2", "电信一区"}, {"1", "网通区"}}));
}

TEST_F(ServerListEditorTest, FindStartsAfterTheCursorRowAndWrapsRound) {
  // Rows 1 to 5 hold gate, b, GATE-3, b and b, so matches can be traced by row.
  ServerList five{{{{{"gate", {Zone("Gate", "s")}},
                     {"b", {Zone("b", "s")}},
                     {"GATE-3", {Zone("xGATEx", "s")}},
                     {"b", {Zone("b", "s")}},
                     {"b", {Zone("b", "s")}}}}}};
  ReadBytes(SaveServerList(five));
  Big().ClickCell(1, 1);  // small-zone grid: one row, of big zone 1
  struct Case {
    int cursor;
    const char* text;
    int found;
  };
  // The search is case-insensitive and by substring. It starts at the row after the cursor and
  // wraps past the last row to row 1. From cursor 3, "Gate" checks rows 4 and 5, then finds row 1.
  // From cursor 3, "-3" checks 4, 5, 1 and 2 and reaches row 3 itself last. From cursor 5, "b"
  // wraps to row 1 and finds row 2.
  const Case cases[] = {{3, "Gate", 1}, {5, "GATE", 1}, {1, "gAtE", 3}, {0, "gate", 1},
                        {4, "-3", 3},   {3, "-3", 3},   {2, "b", 4},    {5, "b", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.cursor) + " " + c.text);
    Big().SetCursor(c.cursor, 0);
    Type("编辑框_寻找大区", c.text);
    Click("按钮_寻找大区");
    // A match moves the cursor to the name column, column 1.
    EXPECT_EQ((std::pair{Big().CursorRow(), Big().CursorColumn()}), (std::pair{c.found, 1}));
  }
  Type("编辑框_寻找小区", "gate");
  Click("按钮_寻找小区");
  // The small grid still shows big zone 1's one small zone, Gate, found in column 0.
  EXPECT_EQ((std::pair{Small().CursorRow(), Small().CursorColumn()}), (std::pair{1, 0}));
  EXPECT_TRUE(windows.Messages().empty());
}

TEST_F(ServerListEditorTest, FindWithoutAMatchSaysSo) {
  ReadBytes(SaveServerList(SampleList()));
  const ShownMessage notFound{"累的半死，毛都没找到！", "未找到", MessageForm::Information};
  Big().SetCursor(2, 0);
  Type("编辑框_寻找大区", "铁通");
  Click("按钮_寻找大区");
  // With no match the message is shown and the cursor ends at row 1, column 1.
  EXPECT_EQ((std::pair{Big().CursorRow(), Big().CursorColumn()}), (std::pair{1, 1}));
  EXPECT_EQ(windows.Messages(), (std::vector<ShownMessage>{notFound}));

  Type("编辑框_寻找小区", "魔域");  // small zones are searched by 小区名字, not 服务器名
  Click("按钮_寻找小区");
  EXPECT_EQ((std::pair{Small().CursorRow(), Small().CursorColumn()}), (std::pair{1, 0}));
  EXPECT_EQ(windows.Messages(), (std::vector<ShownMessage>{notFound, notFound}));

  Click("按钮_清空");
  // The search text is still 铁通, so the cleared grid yields a third not-found message.
  Click("按钮_寻找大区");  // no data rows at all
  EXPECT_EQ(windows.Messages().size(), 3u);

  Type("编辑框_寻找大区", "");
  // An empty search text shows no message, so the count stays at 3.
  Click("按钮_寻找大区");  // an empty search text does nothing
  EXPECT_EQ(windows.Messages().size(), 3u);
}

TEST_F(ServerListEditorTest, ANewWindowStartsEmptyOverTheListAsItWasLeft) {
  ReadBytes(SaveServerList(SampleList()));
  Big().EditCell(1, 1, "改过的名字");
  // Closing the window ends the editor but keeps edits already written into the list.
  W().RequestClose();
  EXPECT_FALSE(editor.IsOpen());

  // A second editor over the same list starts with no editions shown until a read.
  ServerListEditor again(windows, nullptr, list);
  EXPECT_EQ(again.Window().Find<platform::ListView>("超级列表框_版本类型")->RowCount(), 0);
  EXPECT_EQ(again.Window().Find<platform::Grid>("高级表格_大区")->RowCount(), 1);
  EXPECT_EQ(list.editions[0].bigZones[0].name, "改过的名字");
}

TEST_F(ServerListEditorTest, FromRegistryReplacesTheShownBigZoneAfterTheOperatorAgrees) {
  // Without a registry source the generate button stays hidden.
  EXPECT_FALSE(W().Find<platform::Button>("按钮_从区服列表生成")->Visible());
  ZoneRow zone{"1", {}};
  zone.record.serverName = "一区";
  zone.record.accPort = "7001";
  // The callback supplies one registry zone and an address pair whose first entry is 203.0.113.7.
  ServerListEditor withRegistry(windows, nullptr, list, [&] {
    return RegistryForServerList{{zone}, {"203.0.113.7", ""}};
  });
  platform::Window& w = withRegistry.Window();
  auto& big = *w.Find<platform::Grid>("高级表格_大区");
  auto& small = *w.Find<platform::Grid>("高级表格_小区");
  auto& button = *w.Find<platform::Button>("按钮_从区服列表生成");
  EXPECT_TRUE(button.Visible());
  WriteFixtureFile(FilePath(), SaveServerList(SampleList()));
  w.Find<platform::TextBox>("编辑框_文件路径")->TypeText(FilePath());
  w.Find<platform::Button>("按钮_读取")->Click();
  big.ClickCell(2, 1);

  // The operator is asked first, and answering No leaves the list as it was.
  windows.AnswerNextMessage(platform::MessageAnswer::No);
  button.Click();
  EXPECT_EQ(windows.Messages().back().text, "大区“网通区”现有的 1 个小区将被替换为区服列表的 1 个区（地址 203.0.113.7），是否继续？");
  EXPECT_EQ(list, SampleList());

  windows.AnswerNextMessage(platform::MessageAnswer::Yes);
  button.Click();
  const Rows expected{{"一区", "一区", "203.0.113.7:7001", "203.0.113.7:7001", "203.0.113.7:7001", "0", "0.0.0.0"}};
  EXPECT_EQ(DataRows(small), expected);
  EXPECT_EQ(list.editions[0].bigZones[1].SmallZoneCount(), 1u);
  // Only the shown big zone, index 1, is replaced; its neighbour is unchanged.
  EXPECT_EQ(list.editions[0].bigZones[0], SampleList().editions[0].bigZones[0]);
}

}  // namespace
}  // namespace velkarn
