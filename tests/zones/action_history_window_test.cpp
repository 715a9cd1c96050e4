// The console's window "操作记录" on the in-memory window system: the record's entries
// newest first with the action and outcome in Chinese, and the zone filter; and the zone
// list's menu item that opens it.

#include "gui/action_history_window.h"

#include <gtest/gtest.h>

#include "operations/action_record.h"
#include "platform/wide_text.h"
#include "zone_list_fixture.h"

namespace velkarn {
namespace {

using testing::MakeFixtureDirectory;
using testing::WriteFixtureFile;
using testing::ZoneListFixture;

// Serializes one record line; the reason passes through GbkToUtf8Lossy before ActionLine.
std::string Line(const char* time, const char* frontEnd, const char* zone, const char* action, const char* outcome,
                 std::string_view reason) {
  return ActionLine({time, frontEnd, zone, action, outcome, platform::GbkToUtf8Lossy(reason)});
}

// Reads all six shown columns of every row, top to bottom.
std::vector<std::vector<std::string>> Rows(const platform::ListView& list) {
  std::vector<std::vector<std::string>> rows;
  for (int row = 0; row < list.RowCount(); ++row) {
    std::vector<std::string> cells;
    for (int column = 0; column < 6; ++column) cells.push_back(list.Cell(row, column));
    rows.push_back(cells);
  }
  return rows;
}

TEST(ActionHistoryWindow, ShowsTheEntriesNewestFirstAndFiltersByZone) {
  ZoneListFixture f("action-history");
  const std::string history = f.scratch / "history";
  MakeFixtureDirectory(history);
  // Two monthly files; the entries inside the second are out of time order, and its last line is
  // cut off mid-record.
  WriteFixtureFile(history + "\\velkarn-2026-11.log",
                   Line("2026-11-30T22:00:00", "console", "10", "deploy", "done", ""));
  WriteFixtureFile(history + "\\velkarn-2026-12.log",
                   Line("2026-12-02T08:00:00", "velkarnctl", "1", "backup", "done", "") +
                       Line("2026-12-01T09:00:00", "service", "", "install", "failed", "下载失败\r\nC:\\VARazore.zip") +
                       Line("2026-12-03T10:00:00", "console", "1", "restart", "refused", "没有这个区：1") +
                       "{\"time\":\"2026-12-04T00:00:00\",\"zo");
  EXPECT_TRUE(f.zoneList.menu.ItemVisible(kActionHistoryItem));

  // Opened under the main window, reading the history folder under the scratch root.
  const auto window = ShowActionHistory(f.windows, f.mainWindow.Window(), f.scratch.Path());
  ASSERT_TRUE(window->IsOpen());
  auto* list = window->Find<platform::ListView>("超级列表框_操作记录");
  auto* filter = window->Find<platform::ComboBox>("组合框_区号");
  ASSERT_TRUE(list && filter);
  // The filter offers the all-zones entry, then each distinct non-empty zone in order; the entry
  // without a zone adds nothing.
  EXPECT_EQ(filter->Items(), (std::vector<std::string>{kAllZonesFilter, "1", "10"}));
  using Rows_ = std::vector<std::vector<std::string>>;
  // Rows are sorted newest first across files, with the T in the time shown as a space, and
  // action, outcome and front end shown in Chinese except velkarnctl. A CRLF in a reason is shown
  // as one space, and the truncated line gives no row.
  const Rows_ all = {
      {"2026-12-03 10:00:00", "1", "监控重启", "拒绝", "没有这个区：1", "控制台"},
      {"2026-12-02 08:00:00", "1", "备份数据库", "完成", "", "velkarnctl"},
      {"2026-12-01 09:00:00", "", "安装架构", "失败", "下载失败 C:\\VARazore.zip", "服务"},
      {"2026-11-30 22:00:00", "10", "部署服务端", "完成", "", "控制台"},
  };
  EXPECT_EQ(Rows(*list), all);

  // Index 1 is zone 1, index 2 is zone 10, and index 0 shows all rows again.
  filter->ChooseItem(1);
  EXPECT_EQ(Rows(*list), (Rows_{all[0], all[1]}));
  filter->ChooseItem(2);
  EXPECT_EQ(Rows(*list), (Rows_{all[3]}));
  filter->ChooseItem(0);
  EXPECT_EQ(Rows(*list), all);

  // Opened again, it shows what was recorded since.
  WriteFixtureFile(history + "\\velkarn-2026-12.log",
                   Line("2026-12-05T11:00:00", "velkarnctl", "2", "patch-build", "done", ""));
  const auto again = ShowActionHistory(f.windows, f.mainWindow.Window(), f.scratch.Path());
  EXPECT_EQ(Rows(*again->Find<platform::ListView>("超级列表框_操作记录")),
            (Rows_{{"2026-12-05 11:00:00", "2", "制作补丁", "完成", "", "velkarnctl"}, all[3]}));
}

}  // namespace
}  // namespace velkarn
