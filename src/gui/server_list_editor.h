#pragma once
// The server list editor "服务器列表编辑器": a window of its own beside the main window, in
// which the operator reads a Server.dat, browses it edition by edition, edits big zones
// and small zones in two grids, finds rows by name and saves the file. It edits the
// process's one ServerList in place; the grids hold copies of the texts, written back when
// a cell's editing finishes or V is released in a grid.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "clienttools/server_list.h"
#include "clienttools/server_list_from_registry.h"
#include "platform/window_system.h"

namespace velkarn {

// The registry's zones and the addresses for "从区服列表生成", read when the button is
// pressed.
struct RegistryForServerList {
  std::vector<ZoneRow> zones;
  ListAddresses addresses;
};

class ServerListEditor {
 public:
  static constexpr int kWidth = 900;
  static constexpr int kHeight = 467;
  static constexpr int kWriteBackKey = 86;  // V

  // The window opens empty over `list`, which outlives it. Without `registry` the button
  // "从区服列表生成" stays hidden.
  ServerListEditor(platform::WindowSystem& windows, platform::Window* owner, ServerList& list,
                   std::function<RegistryForServerList()> registry = {});
  ~ServerListEditor();

  void Show();
  bool IsOpen() const;
  platform::Window& Window() { return *window_; }

 private:
  struct Controls;

  ServerListEdition* SelectedEdition();
  void ChooseFile();
  void Read();
  void Save();
  void ClearEdition();
  void ShowSelectedEdition();  // its big zones, and the small zones of the first
  void ShowBigZones();
  void ShowSmallZones(int bigZone);
  void WriteBackBigZone(ServerListEdition& edition, int row);
  void WriteBackSmallZone(BigZone& bigZone, int row);
  void WriteBackAllBigZones();
  void WriteBackAllSmallZones();
  void AddBigZone();
  void DeleteBigZone();
  void AddSmallZone();
  void DeleteSmallZone();
  void PutRegistryZones();
  BigZone* CurrentBigZone();
  void Tell(const std::string& text, const std::string& title, platform::MessageForm form);

  platform::WindowSystem& windows_;
  ServerList& list_;
  std::function<RegistryForServerList()> registry_;
  std::unique_ptr<platform::Window> window_;
  std::unique_ptr<Controls> controls_;
  // 1-based index of the big zone whose small zones the small-zone grid shows; 0 until one
  // was shown. Kept with the window: a new window shows nothing until an edition is
  // chosen, which sets it again, so keeping it across openings would change nothing.
  int currentBigZone_ = 0;
};

}  // namespace velkarn
