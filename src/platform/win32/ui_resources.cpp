/*
 * Registers the common control classes once, when constructed, and keeps one font per DPI, made on
 * its first request.
 */
#include "platform/win32/ui_resources.h"

#include <commctrl.h>

#include "platform/win32/ui_font.h"

namespace velkarn::platform::win32 {

UiResources::UiResources() {
  INITCOMMONCONTROLSEX classes{};
  classes.dwSize = sizeof classes;
  classes.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_INTERNET_CLASSES |
                  ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS;
  InitCommonControlsEx(&classes);
}

// A failed creation stays cached as null, so that DPI always gets the stock GUI font and creation
// isn't tried again.
HFONT UiResources::Font(int dpi) {
  auto found = fonts_.find(dpi);
  if (found == fonts_.end()) {
    const LOGFONTW description = ChooseUiFont(dpi);
    found = fonts_.emplace(dpi, UniqueFont(CreateFontIndirectW(&description))).first;
  }
  return found->second ? found->second.get() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

}  // namespace velkarn::platform::win32
