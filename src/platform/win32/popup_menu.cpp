/*
 * Builds a fresh Win32 popup menu from the stored entry tree each time it pops up, skipping hidden
 * entries and greying disabled ones, then reports the chosen command's text. Hiding and enabling
 * change every entry with the given text at any depth. The queries read only the first such entry,
 * depth first. Command ids are positions in a list filled during Build, so an id means something
 * only within that one PopUp.
 */
#include "platform/win32/popup_menu.h"

#include <memory>

#include "platform/wide_text.h"
#include "platform/win32/control_core.h"

namespace velkarn::platform::win32 {
namespace {

// Lets unique_ptr destroy a menu; a submenu that has been released is destroyed by its parent
// instead.
struct MenuDestroyer {
  void operator()(HMENU menu) const noexcept {
    if (menu) DestroyMenu(menu);
  }
};
using UniqueMenu = std::unique_ptr<std::remove_pointer_t<HMENU>, MenuDestroyer>;

// An entry whose text is exactly this becomes a separator, not a command.
constexpr char kSeparator[] = "-";

// "&" would underline the next character; the item shows it as written.
std::wstring MenuText(const std::string& text) {
  std::wstring wide = ToWideText(text);
  // Doubles each ampersand, and the search resumes two past the insert to skip the new pair: "Save
  // & Exit" becomes "Save && Exit".
  for (std::size_t at = wide.find(L'&'); at != std::wstring::npos; at = wide.find(L'&', at + 2)) {
    wide.insert(at, 1, L'&');
  }
  return wide;
}

bool EndsWithSeparator(HMENU menu, int count) {
  MENUITEMINFOW last{};
  last.cbSize = sizeof last;
  last.fMask = MIIM_FTYPE;
  // Looks the item up by position. A failed lookup counts as no separator.
  return GetMenuItemInfoW(menu, count - 1, TRUE, &last) && (last.fType & MFT_SEPARATOR);
}

// Drops a separator that would open the menu, follow another one or close the menu.
void AppendSeparator(HMENU menu) {
  const int count = GetMenuItemCount(menu);
  if (count > 0 && !EndsWithSeparator(menu, count)) AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

// Runs at the end of every Build level, so a hidden last item never leaves a separator at the
// bottom of a menu or submenu.
void DropTrailingSeparator(HMENU menu) {
  const int count = GetMenuItemCount(menu);
  if (count > 0 && EndsWithSeparator(menu, count)) DeleteMenu(menu, count - 1, MF_BYPOSITION);
}

}  // namespace

PopupMenu::PopupMenu(std::string name, const std::vector<MenuItem>& items,
                     std::function<HWND()> owner)
    : name_(std::move(name)), entries_(Copy(items)), owner_(std::move(owner)) {}

std::vector<PopupMenu::Entry> PopupMenu::Copy(const std::vector<MenuItem>& items) {
  std::vector<Entry> entries;
  // Every entry starts visible and enabled, and the sub-items are copied the same way.
  for (const MenuItem& item : items) entries.push_back({item.text, true, true, Copy(item.items)});
  return entries;
}

template <typename Visit>
void PopupMenu::ForEachNamed(std::vector<Entry>& entries, std::string_view text,
                             const Visit& visit) {
  for (Entry& entry : entries) {
    if (entry.text == text) visit(entry);
    // The children are searched even when the entry itself matches, so nested entries with the
    // same text change too.
    ForEachNamed(entry.items, text, visit);
  }
}

const PopupMenu::Entry* PopupMenu::FirstNamed(const std::vector<Entry>& entries,
                                              std::string_view text) {
  for (const Entry& entry : entries) {
    if (entry.text == text) return &entry;
    if (const Entry* inner = FirstNamed(entry.items, text)) return inner;
  }
  return nullptr;
}

void PopupMenu::SetItemVisible(std::string_view item, bool visible) {
  ForEachNamed(entries_, item, [visible](Entry& entry) { entry.visible = visible; });
}

bool PopupMenu::ItemVisible(std::string_view item) const {
  const Entry* entry = FirstNamed(entries_, item);
  return entry && entry->visible;
}

void PopupMenu::SetItemEnabled(std::string_view item, bool enabled) {
  ForEachNamed(entries_, item, [enabled](Entry& entry) { entry.enabled = enabled; });
}

bool PopupMenu::ItemEnabled(std::string_view item) const {
  const Entry* entry = FirstNamed(entries_, item);
  return entry && entry->enabled;
}

void PopupMenu::Build(HMENU menu, const std::vector<Entry>& entries,
                      std::vector<const Entry*>& commands) {
  for (const Entry& entry : entries) {
    // A hidden entry is skipped along with its whole submenu.
    if (!entry.visible) continue;
    if (entry.text == kSeparator) {
      AppendSeparator(menu);
      continue;
    }
    const UINT state = entry.enabled ? MF_ENABLED : MF_GRAYED;
    // An entry with sub-items becomes a submenu and is never a command itself.
    if (!entry.items.empty()) {
      UniqueMenu submenu(CreatePopupMenu());
      // If no submenu can be made, the entry is left out.
      if (!submenu) continue;
      Build(submenu.get(), entry.items, commands);
      // On success the menu owns the submenu and destroys it with itself.
      if (AppendMenuW(menu, MF_POPUP | state, reinterpret_cast<UINT_PTR>(submenu.get()),
                      MenuText(entry.text).c_str())) {
        submenu.release();
      }
      continue;
    }
    commands.push_back(&entry);
    // The id is the entry's position in commands after the push, so the first command gets 1 and 0
    // stays free for "nothing chosen".
    AppendMenuW(menu, MF_STRING | state, commands.size(), MenuText(entry.text).c_str());
  }
  DropTrailingSeparator(menu);
}

void PopupMenu::PopUp() {
  const HWND owner = owner_ ? owner_() : nullptr;
  // With no owner function, or once the owner window is gone, nothing pops up.
  if (!owner) return;
  UniqueMenu menu(CreatePopupMenu());
  if (!menu) return;
  std::vector<const Entry*> commands;
  Build(menu.get(), entries_, commands);
  POINT at{};
  GetCursorPos(&at);
  // The owner is brought to the foreground before tracking; TrackPopupMenu expects this so the
  // menu closes when the user clicks elsewhere.
  SetForegroundWindow(owner);
  const auto chosen = static_cast<std::size_t>(TrackPopupMenu(
      menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN, at.x, at.y, 0,
      owner, nullptr));
  // 0 means the menu was dismissed; an id beyond the list is ignored.
  if (chosen == 0 || chosen > commands.size()) return;
  // The pointer refers into entries_; the text is copied out so the handler gets a string of its
  // own.
  const std::string item = commands[chosen - 1]->text;
  Notify(onChoose, item);
}

}  // namespace velkarn::platform::win32
