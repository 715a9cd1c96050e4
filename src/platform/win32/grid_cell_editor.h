#pragma once
// The edit box that opens over one cell of a grid. Enter or leaving the box ends the
// edit and keeps the text; Esc ends it and drops the text.

#include <string>
#include <string_view>

#include "platform/win32/win32_headers.h"

namespace velkarn::platform::win32 {

class GridCellEditor {
 public:
  // Told when an edit ends, `keep` false when it was cancelled.
  class Owner {
   public:
    virtual void OnEditEnded(bool keep) = 0;

   protected:
    ~Owner() = default;
  };

  explicit GridCellEditor(Owner& owner) : owner_(owner) {}
  GridCellEditor(const GridCellEditor&) = delete;
  GridCellEditor& operator=(const GridCellEditor&) = delete;

  // Opens over `cell` (client coordinates of `list`) with `text`: all of it selected, or
  // with the caret at its end when the edit began by typing a character.
  void Open(HWND list, HFONT font, const RECT& cell, std::string_view text, bool selectAll);
  // Hides the box; the focus goes back to the list if the box had it.
  void Close();
  bool IsOpen() const { return open_; }
  std::string Text() const;
  HWND Handle() const { return edit_; }
  void Detach() {
    edit_ = nullptr;
    open_ = false;
  }

 private:
  static LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR, DWORD_PTR data);

  Owner& owner_;
  HWND edit_ = nullptr;
  HWND list_ = nullptr;
  bool open_ = false;
};

}  // namespace velkarn::platform::win32
