/*
 * The edit box is created on the first Open as a child of the list and reused afterwards; later
 * Opens only set its font, text, position and selection and show it. A window subclass turns
 * Enter, Tab, Esc and focus loss into OnEditEnded calls on the Owner, which decides what ending
 * does; Close only hides the box. When the edit window is destroyed, the subclass is removed and
 * Detach forgets the handle, so the next Open creates a new box.
 */
#include "platform/win32/grid_cell_editor.h"

#include <commctrl.h>

#include "platform/wide_text.h"
#include "platform/win32/container_messages.h"
#include "platform/win32/control_core.h"

namespace velkarn::platform::win32 {

void GridCellEditor::Open(HWND list, HFONT font, const RECT& cell, std::string_view text,
                          bool selectAll) {
  if (!edit_) {
    list_ = list;
    edit_ = CreateWindowExW(0, WC_EDITW, L"", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 0, 0,
                            list, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!edit_) return;
    // The editor's address rides along as subclass data and EditProc reads it back on every
    // message.
    SetWindowSubclass(edit_, EditProc, 0, reinterpret_cast<DWORD_PTR>(this));
  }
  SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SetWindowTextGbk(edit_, text);
  SetWindowPos(edit_, HWND_TOP, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top,
               SWP_SHOWWINDOW);
  const int end = GetWindowTextLengthW(edit_);
  // Selecting 0 to end selects all; end to end only places the caret: for "abc", 0..3 versus 3..3.
  SendMessageW(edit_, EM_SETSEL, selectAll ? 0 : end, end);
  open_ = true;
  SetFocus(edit_);
}

void GridCellEditor::Close() {
  if (!edit_) return;
  // Cleared before the focus moves, so the WM_KILLFOCUS that SetFocus sends the box does not
  // report a second end of the edit.
  open_ = false;
  if (GetFocus() == edit_) SetFocus(list_);
  ShowWindow(edit_, SW_HIDE);
}

std::string GridCellEditor::Text() const { return WindowText(edit_); }

LRESULT CALLBACK GridCellEditor::EditProc(HWND window, UINT message, WPARAM wParam,
                                          LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  auto* self = reinterpret_cast<GridCellEditor*>(data);
  return Guarded(0, [&]() -> LRESULT {
    switch (message) {
      case WM_GETDLGCODE:
        // Enter and Esc belong to the edit, not to the window's dialog keys.
        return DefSubclassProc(window, message, wParam, lParam) | DLGC_WANTALLKEYS;
      case WM_KEYDOWN:
        // Tab keeps the text like Enter; only Esc drops it. A box already closed passes these keys
        // on.
        if (self->open_ && (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB)) {
          self->owner_.OnEditEnded(wParam != VK_ESCAPE);
          return 0;
        }
        break;
      case WM_CHAR:
        // Swallows the characters that follow those keys so the edit control never acts on them.
        if (wParam == L'\r' || wParam == 0x1B || wParam == L'\t') return 0;
        break;
      case WM_KILLFOCUS: {
        // The edit's default handling runs before the owner is told; leaving the box keeps the
        // text.
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if (self->open_) self->owner_.OnEditEnded(true);
        return result;
      }
      case WM_NCDESTROY:
        RemoveWindowSubclass(window, EditProc, 0);
        // After the subclass is gone the editor forgets the window, and the message still reaches
        // default handling below.
        self->Detach();
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
  });
}

}  // namespace velkarn::platform::win32
