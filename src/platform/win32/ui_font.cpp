/*
 * Builds the controls' font description for a given DPI: the preferred face at 9 points when it is
 * installed, otherwise the system message font scaled to the DPI, and a fixed fallback face when
 * even that can't be read. Whether the preferred face exists is checked once per process, on the
 * first call.
 */
#include "platform/win32/ui_font.h"

#include <cwchar>

#include "platform/win32/dpi.h"
#include "platform/win32/scoped_handles.h"

namespace velkarn::platform::win32 {
namespace {

constexpr wchar_t kPreferredFace[] = L"Microsoft YaHei";
constexpr int kPointSize = 9;

// Returning 0 stops the enumeration at the first family found.
int CALLBACK NoteFamilyFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool PreferredFaceInstalled() {
  const WindowDc screen(nullptr);
  if (!screen.get()) return false;
  LOGFONTW query{};
  query.lfCharSet = DEFAULT_CHARSET;
  // The zeroed LOGFONTW keeps the last character, so the name always ends in a terminator.
  wcsncpy(query.lfFaceName, kPreferredFace, LF_FACESIZE - 1);
  bool found = false;
  EnumFontFamiliesExW(screen.get(), &query, NoteFamilyFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

}  // namespace

LOGFONTW ChooseUiFont(int dpi) {
  static const bool preferredInstalled = PreferredFaceInstalled();
  LOGFONTW font{};
  if (preferredInstalled) {
    // A negative height asks for that character height in pixels: 9 points at 96 DPI gives -12, at
    // 144 DPI -18.
    font.lfHeight = -MulDiv(kPointSize, dpi, 72);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    wcsncpy(font.lfFaceName, kPreferredFace, LF_FACESIZE - 1);
    return font;
  }
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    font = metrics.lfMessageFont;
    // The metrics are given at the screen's DPI; the window may sit on another monitor.
    font.lfHeight = MulDiv(font.lfHeight, dpi, ScreenDpi());
    return font;
  }
  font.lfHeight = -MulDiv(kPointSize, dpi, 72);
  font.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(font.lfFaceName, L"MS Shell Dlg", LF_FACESIZE - 1);
  return font;
}

}  // namespace velkarn::platform::win32
