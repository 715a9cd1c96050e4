/*
 * Edits a ServerList in a window with three views: the editions list, the big zones of the
 * selected edition, and the small zones of the big zone that currentBigZone_ names. Read fills
 * list_ from a file and Save encodes all of it back. In between, the grids only show list_, and
 * edits reach the model through the WriteBack methods, which run when a cell's edit finishes or on
 * kWriteBackKey. Grid row 0 is the header and row n shows item n, the 1-based index that Nth
 * takes. Each grid's ShownCells keeps unedited cells from overwriting the model's bytes.
 */
#include "gui/server_list_editor.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "gui/grid_find.h"
#include "clienttools/server_list_codec.h"
#include "platform/file_system.h"

namespace velkarn {

namespace {

// These are the items of both right-click menus; onChoose compares the chosen text with them.
constexpr const char* kAddRow = "新增一行";
constexpr const char* kDeleteRow = "删除此行";
constexpr int kBigZoneCountColumn = 0;
constexpr int kBigZoneNameColumn = 1;

std::vector<platform::Column> BigZoneColumns() { return {{"小区数量", 60}, {"大区名字", 150}}; }

// Column c shows cell c + 1 of a small zone; the last four are hidden but hold their texts.
std::vector<platform::Column> SmallZoneColumns() {
  return {{"小区名字", 150}, {"服务器名", 150}, {"IP端口", 150},     {"IP端口1", 0},
          {"IP端口2", 0},    {"未知数据_端口号", 0}, {"未知数据_IP", 0}};
}

SmallZone NewSmallZone(const char* zoneName, const char* serverName) {
  // Defaults for a new small zone, one text per cell in cell order; the caller supplies the two
  // names.
  return {{zoneName, serverName, "请输入游戏ACC_IP端口", "127.0.0.1:8900", "127.0.0.1:8900", "150",
           "0.0.0.0"}};
}

// The 1-based `index` of `items`, or null when there is none.
template <typename T>
T* Nth(std::vector<T>& items, int index) {
  // For example, with three items, index 1 gives items[0] and index 3 gives items[2]; 0, negative
  // numbers and 4 give null.
  if (index < 1 || static_cast<std::size_t>(index) > items.size()) return nullptr;
  return &items[static_cast<std::size_t>(index - 1)];
}

// What a grid gave back for each cell right after the editor filled it, by row (from 1)
// and column. A cell whose text still reads the same has not been edited and keeps the
// model's bytes: bytes that are not GBK text, as a file masked with another key unmasks
// to, would not come back unchanged through the grid's conversion.
class ShownCells {
 public:
  // Every shown text starts empty; Reset is called each time a grid is filled, with its row count
  // and the number of columns tracked.
  void Reset(int rows, int columns) {
    cells_.assign(static_cast<std::size_t>(rows),
                  std::vector<std::string>(static_cast<std::size_t>(columns)));
  }

  void Show(platform::Grid& grid, int row, int column, std::string_view text) {
    grid.SetCell(row, column, text);
    // The grid's own text is kept rather than text, so Edited compares against what the grid
    // reports for an unchanged cell.
    if (std::string* shown = Find(row, column)) *shown = grid.Cell(row, column);
  }

  // The cell's text when the operator changed it since it was shown, else nothing.
  std::optional<std::string> Edited(const platform::Grid& grid, int row, int column) {
    std::string text = grid.Cell(row, column);
    std::string* shown = Find(row, column);
    // A tracked cell that still reads as shown is unedited. An edited cell's new text becomes the
    // shown one, so writing the same edit back again yields nothing; a cell outside the tracked
    // range always counts as edited.
    if (shown && *shown == text) return std::nullopt;
    if (shown) *shown = text;
    return text;
  }

 private:
  std::string* Find(int row, int column) {
    // row is 1-based as in the grid, while column is 0-based.
    if (row < 1 || static_cast<std::size_t>(row) > cells_.size()) return nullptr;
    std::vector<std::string>& cells = cells_[static_cast<std::size_t>(row - 1)];
    if (column < 0 || static_cast<std::size_t>(column) >= cells.size()) return nullptr;
    return &cells[static_cast<std::size_t>(column)];
  }

  std::vector<std::vector<std::string>> cells_;
};

// Whether grid row `row` stands for a small zone of `bigZone`.
bool HoldsSmallZoneRow(const BigZone& bigZone, int row) {
  // Grid rows 1 to the big zone's count stand for small zones; header row 0 and the rows beyond do
  // not.
  return row >= 1 && static_cast<std::size_t>(row) <= bigZone.SmallZoneCount();
}

}  // namespace

struct ServerListEditor::Controls {
  explicit Controls(platform::Window& window)
      : path(window.AddTextBox({{"编辑框_文件路径", "", {79, 11, 650, 21}}})),
        choose(window.AddButton({"按钮_选路径", "选", {730, 8, 24, 24}})),
        read(window.AddButton({"按钮_读取", "读取", {28, 44, 70, 28}})),
        save(window.AddButton({"按钮_保存", "保存", {100, 44, 70, 28}})),
        clear(window.AddButton({"按钮_清空", "清空", {819, 42, 70, 28}})),
        fromRegistry(window.AddButton({"按钮_从区服列表生成", "从区服列表生成", {172, 44, 120, 28}})),
        findBigText(window.AddTextBox({{"编辑框_寻找大区", "", {273, 81, 90, 21}}})),
        findBig(window.AddButton({"按钮_寻找大区", "找", {365, 81, 32, 21}})),
        findSmallText(window.AddTextBox({{"编辑框_寻找小区", "", {764, 81, 90, 21}}})),
        findSmall(window.AddButton({"按钮_寻找小区", "找", {856, 80, 32, 21}})),
        editions(window.AddListView({{"超级列表框_版本类型", "", {12, 106, 140, 300}}, {{"", 136}}})),
        bigZones(window.AddGrid({{"高级表格_大区", "", {159, 106, 240, 300}}, BigZoneColumns()})),
        smallZones(window.AddGrid({{"高级表格_小区", "", {408, 106, 480, 300}}, SmallZoneColumns()})),
        progress(window.AddProgressBar({"进度条1", "", {15, 451, 860, 14}})),
        bigZoneMenu(window.AddMenu("大区右键菜单", {{kAddRow, {}}, {kDeleteRow, {}}})),
        smallZoneMenu(window.AddMenu("小区右键菜单", {{kAddRow, {}}, {kDeleteRow, {}}})) {
    for (const platform::ControlArgs& label :
         {platform::ControlArgs{"标签1", "文件路径:", {25, 9, 60, 24}},
          platform::ControlArgs{"标签6", "版本分区", {16, 77, 100, 24}},
          platform::ControlArgs{"标签2", "大区列表", {163, 77, 100, 24}},
          platform::ControlArgs{"标签4", "小区列表", {414, 77, 100, 24}}}) {
      window.AddLabel(label);
    }
    // The range 0 to 100 matches the percent that the load and save callbacks pass.
    progress.SetRange(0, 100);
  }

  platform::TextBox& path;
  platform::Button& choose;
  platform::Button& read;
  platform::Button& save;
  platform::Button& clear;
  platform::Button& fromRegistry;
  platform::TextBox& findBigText;
  platform::Button& findBig;
  platform::TextBox& findSmallText;
  platform::Button& findSmall;
  platform::ListView& editions;
  platform::Grid& bigZones;
  platform::Grid& smallZones;
  platform::ProgressBar& progress;
  platform::Menu& bigZoneMenu;
  platform::Menu& smallZoneMenu;
  ShownCells shownBigZones;
  ShownCells shownSmallZones;
};

ServerListEditor::ServerListEditor(platform::WindowSystem& windows, platform::Window* owner,
                                   ServerList& list, std::function<RegistryForServerList()> registry)
    : windows_(windows),
      list_(list),
      registry_(std::move(registry)),
      window_(windows.MakeWindow({"服务器列表编辑器", "服务器列表编辑器     （右键列表删除或新增大小区）",
                                  kWidth, kHeight, false, true,
                                  // The progress bar sits at the bottom edge of 467 pixels.
                                  /*clientSize=*/true},
                                 owner)),
      controls_(std::make_unique<Controls>(*window_)) {
  Controls& c = *controls_;
  c.choose.onClick = [this] { ChooseFile(); };
  c.read.onClick = [this] { Read(); };
  c.save.onClick = [this] { Save(); };
  c.clear.onClick = [this] { ClearEdition(); };
  // The generate button shows only when a registry source was given.
  c.fromRegistry.SetVisible(static_cast<bool>(registry_));
  c.fromRegistry.onClick = [this] { PutRegistryZones(); };
  const auto find = [this](platform::Grid& grid, int column, const platform::TextBox& box) {
    const std::string text = box.Text();
    // An empty search text does nothing; only a miss is told.
    if (text.empty() || FindInGrid(grid, column, text)) return;
    Tell("累的半死，毛都没找到！", "未找到", platform::MessageForm::Information);
  };
  c.findBig.onClick = [this, find] { find(controls_->bigZones, kBigZoneNameColumn, controls_->findBigText); };
  c.findSmall.onClick = [this, find] {
    find(controls_->smallZones, kZoneName, controls_->findSmallText);
  };
  c.editions.onSelectionChange = [this] { ShowSelectedEdition(); };
  c.bigZones.onLeftButtonUp = [this] {
    const int row = controls_->bigZones.CursorRow();
    // A click on the header row leaves the small zones as they are.
    if (row >= 1) ShowSmallZones(row);
  };
  c.bigZones.onRightButtonUp = [this] { controls_->bigZoneMenu.PopUp(); };
  c.smallZones.onRightButtonUp = [this] { controls_->smallZoneMenu.PopUp(); };
  c.bigZones.onEditFinished = [this](int, int) {
    // Only the cursor's row is written back when an edit finishes.
    if (ServerListEdition* edition = SelectedEdition())
      WriteBackBigZone(*edition, controls_->bigZones.CursorRow());
  };
  c.smallZones.onEditFinished = [this](int, int) {
    if (BigZone* bigZone = CurrentBigZone()) WriteBackSmallZone(*bigZone, controls_->smallZones.CursorRow());
  };
  c.bigZones.onKeyUp = [this](int key) {
    // The key writes back every shown row at once.
    if (key == kWriteBackKey) WriteBackAllBigZones();
  };
  c.smallZones.onKeyUp = [this](int key) {
    if (key == kWriteBackKey) WriteBackAllSmallZones();
  };
  c.bigZoneMenu.onChoose = [this](const std::string& item) {
    if (item == kAddRow) AddBigZone();
    if (item == kDeleteRow) DeleteBigZone();
  };
  c.smallZoneMenu.onChoose = [this](const std::string& item) {
    if (item == kAddRow) AddSmallZone();
    if (item == kDeleteRow) DeleteSmallZone();
  };
  c.read.Focus();
}

ServerListEditor::~ServerListEditor() = default;

void ServerListEditor::Show() { window_->Show(); }

bool ServerListEditor::IsOpen() const { return window_->IsOpen(); }

void ServerListEditor::Tell(const std::string& text, const std::string& title,
                            platform::MessageForm form) {
  windows_.ShowMessage({text, title, form}, window_.get());
}

ServerListEdition* ServerListEditor::SelectedEdition() {
  // SelectedRow is 0-based and Nth is 1-based, hence the + 1; a selected row below 0 gives null.
  return Nth(list_.editions, controls_->editions.SelectedRow() + 1);
}

BigZone* ServerListEditor::CurrentBigZone() {
  ServerListEdition* edition = SelectedEdition();
  // currentBigZone_ is 1-based, as ShowSmallZones set it.
  return edition ? Nth(edition->bigZones, currentBigZone_) : nullptr;
}

// Replaces the small zones of the big zone on show with the registry's zones, once the
// operator agreed to lose the ones it has.
void ServerListEditor::PutRegistryZones() {
  ServerListEdition* edition = SelectedEdition();
  const BigZone* bigZone = CurrentBigZone();
  // Both a selected edition and a big zone on show are needed.
  if (!edition || !bigZone) {
    Tell("请先选择版本和要生成的大区", "从区服列表生成", platform::MessageForm::Information);
    return;
  }
  const RegistryForServerList registry = registry_();
  // Without address1 the new small zones would have no address to write.
  if (registry.addresses.address1.empty()) {
    Tell("设置页的服务器外网IP1为空，无法写出小区的地址", "从区服列表生成", platform::MessageForm::Error);
    return;
  }
  const std::string question = "大区“" + bigZone->name + "”现有的 " + std::to_string(bigZone->SmallZoneCount()) +
                               " 个小区将被替换为区服列表的 " + std::to_string(registry.zones.size()) +
                               " 个区（地址 " + registry.addresses.address1 + "），是否继续？";
  if (windows_.ShowMessage({question, "从区服列表生成", platform::MessageForm::YesNo}, window_.get()) !=
      platform::MessageAnswer::Yes) {
    return;
  }
  const std::size_t index = PutRegistryBigZone(*edition, bigZone->name, registry.zones, registry.addresses);
  ShowBigZones();
  // The returned index is 0-based; + 1 gives the 1-based big zone ShowSmallZones takes.
  ShowSmallZones(static_cast<int>(index) + 1);
}

void ServerListEditor::ChooseFile() {
  const std::optional<std::string> path = windows_.ChooseFileToOpen(
      {"读取服务器列表", "Server.dat", "服务器列表文件(Server.dat)", "Server.dat", "./"}, window_.get());
  if (path) controls_->path.SetText(*path);
}

void ServerListEditor::Read() {
  Controls& c = *controls_;
  const std::string path = c.path.Text();
  const std::optional<platform::PathAttributes> attributes = platform::QueryPathAttributes(path);
  // A path that is missing or names a directory is ignored without a message.
  if (!attributes || attributes->directory) return;
  // Read before emptying anything, so that a file that can't be opened costs no edits.
  const std::optional<std::string> bytes = platform::ReadFileBytes(path);
  if (!bytes) {
    Tell("读取文件失败：" + path, "读取失败！", platform::MessageForm::Error);
    return;
  }
  // The old model and edition rows are dropped only once the bytes are in hand.
  list_.editions.clear();
  c.editions.ClearRows();
  const ServerListLoadResult loaded =
      LoadServerList(*bytes, list_, [&c](int percent) { c.progress.SetPosition(percent); });
  for (const EditionStart& edition : loaded.editions) c.editions.AddRow({edition.label});
  // The first edition is selected and shown at once.
  c.editions.SelectRow(0);
  ShowSelectedEdition();
  // With a nonzero damage position, list_ keeps what was read before it, and the message gives the
  // byte where reading stopped.
  if (loaded.damagePosition != 0) {
    Tell("文件已损坏：第" + std::to_string(loaded.damagePosition) +
             "字节起的数据无法读取，列表只显示此前读出的内容。",
         "文件损坏！", platform::MessageForm::Error);
  }
}

void ServerListEditor::Save() {
  Controls& c = *controls_;
  const std::string path = c.path.Text();
  // All of list_ is encoded, whatever the grids show, so edits not yet written back are not saved.
  const std::string bytes =
      SaveServerList(list_, [&c](int percent) { c.progress.SetPosition(percent); });
  if (platform::ReplaceFileBytes(path, bytes)) {
    Tell("保存文件：" + path, "保存成功！", platform::MessageForm::Information);
  } else {
    Tell("保存文件失败：" + path, "保存失败！", platform::MessageForm::Information);
  }
}

void ServerListEditor::ClearEdition() {
  ServerListEdition* edition = SelectedEdition();
  if (!edition) return;
  // Only the selected edition loses its big zones; ShowSelectedEdition then shows an empty big
  // zone grid and no small zones.
  edition->bigZones.clear();
  ShowSelectedEdition();
}

void ServerListEditor::ShowSelectedEdition() {
  ShowBigZones();
  // The first big zone's small zones are shown; an edition with no big zones shows none.
  ShowSmallZones(1);
}

void ServerListEditor::ShowBigZones() {
  const ServerListEdition* edition = SelectedEdition();
  if (!edition) return;
  platform::Grid& grid = controls_->bigZones;
  const int rows = static_cast<int>(edition->bigZones.size());
  // One row more than the zones, for the header.
  grid.SetRowCount(rows + 1);
  ShownCells& shown = controls_->shownBigZones;
  shown.Reset(rows, kBigZoneNameColumn + 1);
  int row = 1;
  for (const BigZone& bigZone : edition->bigZones) {
    // The count is set directly rather than through Show, since WriteBackBigZone reads only the
    // name and the count column is never written back.
    grid.SetCell(row, kBigZoneCountColumn, std::to_string(bigZone.SmallZoneCount()));
    shown.Show(grid, row, kBigZoneNameColumn, bigZone.name);
    ++row;
  }
}

void ServerListEditor::ShowSmallZones(int bigZone) {
  // Without an edition, currentBigZone_ stays as it was.
  if (!SelectedEdition()) return;
  // currentBigZone_ is kept even when it names no zone; the grid then holds only its header.
  currentBigZone_ = bigZone;
  platform::Grid& grid = controls_->smallZones;
  const BigZone* shownZone = CurrentBigZone();
  const int rows = shownZone ? static_cast<int>(shownZone->SmallZoneCount()) : 0;
  grid.SetRowCount(rows + 1);
  ShownCells& shown = controls_->shownSmallZones;
  shown.Reset(rows, kSmallZoneCellCount);
  for (int row = 1; row <= rows; ++row) {
    const auto k = static_cast<std::size_t>(row - 1);
    for (std::size_t cell = 0; cell < kSmallZoneCellCount; ++cell) {
      // Here the grid column and the cell index are the same number.
      shown.Show(grid, row, static_cast<int>(cell), shownZone->Cell(k, static_cast<SmallZoneCell>(cell)));
    }
  }
}

void ServerListEditor::WriteBackBigZone(ServerListEdition& edition, int row) {
  BigZone* bigZone = Nth(edition.bigZones, row);
  if (!bigZone) return;
  // Only the name goes back, and an unedited name keeps the model's bytes.
  if (auto text = controls_->shownBigZones.Edited(controls_->bigZones, row, kBigZoneNameColumn))
    bigZone->name = std::move(*text);
}

void ServerListEditor::WriteBackSmallZone(BigZone& bigZone, int row) {
  if (!HoldsSmallZoneRow(bigZone, row)) return;
  for (std::size_t cell = 0; cell < kSmallZoneCellCount; ++cell) {
    const auto text =
        controls_->shownSmallZones.Edited(controls_->smallZones, row, static_cast<int>(cell));
    // Only edited cells are set, each at zone index row - 1.
    if (text) {
      bigZone.SetCell(static_cast<std::size_t>(row - 1), static_cast<SmallZoneCell>(cell), *text);
    }
  }
}

// Only the rows the grid shows are written back: a grid emptied after a delete must not
// blank the zones it no longer shows.
void ServerListEditor::WriteBackAllBigZones() {
  ServerListEdition* edition = SelectedEdition();
  if (!edition) return;
  // For example, five big zones with a grid of only the header row give min(5, 0) = 0 rows.
  const int rows = std::min(static_cast<int>(edition->bigZones.size()),
                            controls_->bigZones.RowCount() - 1);
  for (int row = 1; row <= rows; ++row) WriteBackBigZone(*edition, row);
}

void ServerListEditor::WriteBackAllSmallZones() {
  BigZone* bigZone = CurrentBigZone();
  if (!bigZone) return;
  const int rows = std::min(static_cast<int>(bigZone->SmallZoneCount()),
                            controls_->smallZones.RowCount() - 1);
  for (int row = 1; row <= rows; ++row) WriteBackSmallZone(*bigZone, row);
}

void ServerListEditor::AddBigZone() {
  Controls& c = *controls_;
  // With no editions yet, one is made and listed as EditionLabel(1, 1), so a big zone can be added
  // to an empty list.
  if (list_.editions.empty()) {
    list_.editions.emplace_back();
    c.editions.ClearRows();
    c.editions.AddRow({EditionLabel(1, 1)});
    c.editions.SelectRow(0);
  }
  ServerListEdition* edition = SelectedEdition();
  if (!edition) return;
  // Each new big zone starts with one small zone.
  edition->bigZones.push_back(BigZone("新建大区", {NewSmallZone("新建小区", "请输入真实服务器名")}));
  ShowBigZones();
  // The new last zone's small zones are shown, since its 1-based index equals the new size.
  ShowSmallZones(static_cast<int>(edition->bigZones.size()));
}

void ServerListEditor::DeleteBigZone() {
  ServerListEdition* edition = SelectedEdition();
  const int row = controls_->bigZones.CursorRow();
  if (!edition || row < 1) return;
  // A cursor row past the zones deletes nothing but still reshows the grids.
  if (Nth(edition->bigZones, row)) edition->bigZones.erase(edition->bigZones.begin() + (row - 1));
  ShowBigZones();
  // The small zone grid goes back to only its header and its shown cells to none, so a later
  // write-back touches no small zone.
  controls_->smallZones.SetRowCount(1);
  controls_->shownSmallZones.Reset(0, kSmallZoneCellCount);
}

// The grid is shown afresh rather than given one more row: after a big zone was deleted it
// holds only its header, and a single row there would not match the small zone it stands
// for when written back.
void ServerListEditor::AddSmallZone() {
  BigZone* bigZone = CurrentBigZone();
  if (!bigZone) return;
  bigZone->AddSmallZone(NewSmallZone("新建小区名", "请输入真实服务器名（一般为 魔域）"));
  // The new zone's row is the new count, the last row.
  const int row = static_cast<int>(bigZone->SmallZoneCount());
  ShowSmallZones(currentBigZone_);
  // The cursor goes to the new row's name column, and ShowBigZones then updates the count column.
  controls_->smallZones.SetCursor(row, kZoneName);
  ShowBigZones();
}

void ServerListEditor::DeleteSmallZone() {
  BigZone* bigZone = CurrentBigZone();
  const int row = controls_->smallZones.CursorRow();
  if (!bigZone || row < 1) return;
  // Grid row maps to zone index row - 1; a row outside the zone's small zones removes nothing, but
  // both grids are still shown afresh.
  if (HoldsSmallZoneRow(*bigZone, row)) bigZone->RemoveSmallZone(static_cast<std::size_t>(row - 1));
  ShowSmallZones(currentBigZone_);
  ShowBigZones();
}

}  // namespace velkarn
