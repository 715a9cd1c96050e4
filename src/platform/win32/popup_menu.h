#pragma once
// Popup menus kept as our own item tree, so items can be hidden (Win32 menus have no
// hidden state); the HMENU is built from the visible items each time the menu pops up.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/widgets.h"
#include "platform/win32/win32_headers.h"

namespace velkarn::platform::win32 {

class PopupMenu final : public Menu {
 public:
  // `owner` gives the window the menu belongs to, or nullptr once it is closed.
  PopupMenu(std::string name, const std::vector<MenuItem>& items, std::function<HWND()> owner);

  const std::string& Name() const override { return name_; }
  void SetItemVisible(std::string_view item, bool visible) override;
  bool ItemVisible(std::string_view item) const override;
  void SetItemEnabled(std::string_view item, bool enabled) override;
  bool ItemEnabled(std::string_view item) const override;
  void PopUp() override;

 private:
  struct Entry {
    std::string text;
    bool visible = true;
    bool enabled = true;
    std::vector<Entry> items;
  };

  static std::vector<Entry> Copy(const std::vector<MenuItem>& items);
  // Every entry with that text, depth first.
  template <typename Visit>
  static void ForEachNamed(std::vector<Entry>& entries, std::string_view text, const Visit& visit);
  static const Entry* FirstNamed(const std::vector<Entry>& entries, std::string_view text);
  // Appends the visible entries; command id k (from 1) chooses commands[k - 1].
  static void Build(HMENU menu, const std::vector<Entry>& entries,
                    std::vector<const Entry*>& commands);

  std::string name_;
  std::vector<Entry> entries_;
  std::function<HWND()> owner_;
};

}  // namespace velkarn::platform::win32
