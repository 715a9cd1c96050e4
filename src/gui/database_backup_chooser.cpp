/*
 * Shows a modal window of backup names. RunModal blocks until the window closes, and the choose
 * handler stores the selected name in a local optional before closing it. The function therefore
 * returns that name, or nullopt when the window was cancelled or closed.
 */
#include "gui/database_backup_chooser.h"

namespace velkarn {

std::optional<std::string> ChooseDatabaseBackup(platform::WindowSystem& windows, platform::Window& owner,
                                                std::string_view databaseName,
                                                const std::vector<std::string>& newestFirst) {
  auto window = windows.MakeWindow({kBackupChooserName, "恢复该区数据库", 420, 320, false, false, true}, &owner);
  window->AddLabel({"标签_备份说明", "数据库 " + std::string(databaseName) + " 的备份（最新的在前）：",
                    {12, 10, 396, 20}});
  platform::ListView& list = window->AddListView({{"列表_数据库备份", "", {12, 34, 396, 236}}, {{"备份", 370}}});
  for (const std::string& name : newestFirst) list.AddRow({name});
  // The newest backup is selected at once, so "恢复" works without a click on the list.
  if (!newestFirst.empty()) list.SelectRow(0);

  std::optional<std::string> chosen;
  platform::Window* shown = window.get();
  // The handlers run only inside RunModal, while `list` and `chosen` still exist.
  const auto choose = [&list, &chosen, shown] {
    // With no row selected (a negative index) nothing is stored and the window stays open.
    if (list.SelectedRow() < 0) return;
    chosen = list.Cell(list.SelectedRow(), 0);
    shown->Close();
  };
  platform::Button& restore = window->AddButton({"按钮_恢复", "恢复", {216, 282, 92, 28}});
  restore.onClick = choose;
  // With an empty list the button is disabled, and a double click finds no selected row.
  restore.SetEnabled(!newestFirst.empty());
  list.onDoubleClick = choose;
  window->AddButton({"按钮_取消", "取消", {316, 282, 92, 28}}).onClick = [shown] { shown->Close(); };
  windows.RunModal(*window);
  return chosen;
}

}  // namespace velkarn
