/*
 * Declares the file-open dialog and the folder browser, each shown over `owner` and giving the
 * chosen path, or nullopt when nothing is chosen.
 */
#pragma once
// The file-open dialog and the folder browser.

#include <optional>
#include <string>
#include <string_view>

#include "platform/window_system.h"
#include "platform/win32/win32_headers.h"

namespace velkarn::platform::win32 {

std::optional<std::string> ChooseFileToOpenWithDialog(const OpenFileArgs& args, HWND owner);
std::optional<std::string> ChooseFolderWithDialog(std::string_view title, bool includeFiles,
                                                  HWND owner);

}  // namespace velkarn::platform::win32
