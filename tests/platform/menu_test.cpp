// Popup menus: hidden items are left out of the menu that pops up, disabled ones are
// grey, and a chosen item reaches onChoose. The menu is read and driven while it is open
// (TrackPopupMenu runs its own loop), from a thread timer.

#include "win32_test_support.h"

namespace velkarn::platform::win32::testing {
namespace {

// The open menu as the operator sees it: "item, grey item (grey), submenu{items}, -".
std::wstring ReadMenu(HMENU menu) {
  std::wstring shown;
  const int count = GetMenuItemCount(menu);
  for (int index = 0; index < count; ++index) {
    if (index > 0) shown += L", ";
    const UINT state = GetMenuState(menu, index, MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      shown += L"-";
      continue;
    }
    wchar_t text[128] = {};
    GetMenuStringW(menu, index, text, 128, MF_BYPOSITION);
    shown += text;
    if (state & MF_GRAYED) shown += L" (grey)";
    if (HMENU submenu = GetSubMenu(menu, index)) shown += L"{" + ReadMenu(submenu) + L"}";
  }
  return shown;
}

class MenuTest : public Win32Test {
 protected:
  void SetUp() override {
    Win32Test::SetUp();
    menu_ = &window_->AddMenu(
        "部署程序", {{"老端", {{"部署345端丨原178端", {}}, {"部署898端", {}}}},
                     {"-", {}},
                     {"新端", {{"部署1640端", {}}, {"部署1643端", {}}, {"部署165X端", {}}}},
                     {"关于", {}}});
    menu_->onChoose = [this](const std::string& item) { chosen_.push_back(item); };
  }

  // Pops the menu up; while it is open, reads it and sends `keys` to it.
  std::wstring PopUpAndPress(std::vector<WPARAM> keys) {
    std::wstring shown;
    WhenWindowAppears open(L"#32768", [&](HWND menuWindow) {
      shown = ReadMenu(reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0)));
      if (keys.empty()) {
        EndMenu();
        return;
      }
      for (WPARAM key : keys) {
        PostMessageW(menuWindow, WM_KEYDOWN, key, 1);
        PostMessageW(menuWindow, WM_KEYUP, key, 0xC0000001);
      }
    });
    menu_->PopUp();
    EXPECT_TRUE(open.Acted());
    return shown;
  }

  Menu* menu_ = nullptr;
  std::vector<std::string> chosen_;
};

TEST_F(MenuTest, HiddenItemsAreLeftOutAndDisabledOnesAreGrey) {
  menu_->SetItemVisible("部署165X端", false);
  menu_->SetItemEnabled("部署165X端", false);
  menu_->SetItemEnabled("部署1643端", false);
  menu_->SetItemVisible("关于", false);
  EXPECT_FALSE(menu_->ItemVisible("部署165X端"));
  EXPECT_FALSE(menu_->ItemEnabled("部署1643端"));
  EXPECT_TRUE(menu_->ItemEnabled("部署1640端"));
  EXPECT_EQ(window_->FindMenu("部署程序"), menu_);
  EXPECT_EQ(window_->FindMenu("别的"), nullptr);

  EXPECT_EQ(PopUpAndPress({}),
            L"老端{部署345端丨原178端, 部署898端}, -, 新端{部署1640端, 部署1643端 (grey)}");
  EXPECT_TRUE(chosen_.empty());
}

TEST_F(MenuTest, ChosenItemsReachOnChoose) {
  // Down lands on "老端", Down again on "新端" (the separator is passed over), Right
  // opens it on its first item.
  PopUpAndPress({VK_DOWN, VK_DOWN, VK_RIGHT, VK_RETURN});
  EXPECT_EQ(chosen_, std::vector<std::string>{"部署1640端"});

  menu_->SetItemVisible("老端", false);
  PopUpAndPress({VK_DOWN, VK_DOWN, VK_RETURN});
  EXPECT_EQ(chosen_, (std::vector<std::string>{"部署1640端", "关于"}));
}

TEST_F(MenuTest, AGreyItemCannotBeChosen) {
  menu_->SetItemVisible("老端", false);
  menu_->SetItemEnabled("关于", false);
  PopUpAndPress({VK_DOWN, VK_DOWN, VK_RETURN, VK_ESCAPE});
  EXPECT_TRUE(chosen_.empty());
}

}  // namespace
}  // namespace velkarn::platform::win32::testing
