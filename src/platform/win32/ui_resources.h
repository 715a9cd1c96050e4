#pragma once
// What all windows of one window system share: the common controls, the fonts per DPI
// and the current look. Windows hold it by shared pointer, so it outlives the last one.

#include <map>

#include "platform/win32/look_palette.h"
#include "platform/win32/scoped_handles.h"
#include "platform/win32/win32_headers.h"

namespace velkarn::platform::win32 {

class UiResources {
 public:
  UiResources();
  UiResources(const UiResources&) = delete;
  UiResources& operator=(const UiResources&) = delete;

  // The controls' font for a window drawn at `dpi`; made on first use.
  HFONT Font(int dpi);
  LookPalette& Palette() { return palette_; }
  const LookPalette& Palette() const { return palette_; }

 private:
  std::map<int, UniqueFont> fonts_;
  LookPalette palette_;
};

}  // namespace velkarn::platform::win32
