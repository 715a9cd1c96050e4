/*
 * Gives the program's arguments as narrow text only when each one converts back to its wide form
 * unchanged, and switches the console's output code page to UTF-8.
 */
#include "platform/console_io.h"

#include "platform/win32/win32_headers.h"

#include <shellapi.h>

#include "platform/wide_text.h"

namespace velkarn::platform {

std::optional<std::vector<std::string>> ProgramArgumentsAsGbk() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return std::nullopt;
  std::vector<std::string> arguments;
  bool exact = true;
  // Index 0, the program's own path, is skipped, and the loop stops at the first argument that
  // doesn't convert back exactly.
  for (int i = 1; i < count && exact; ++i) {
    const std::wstring_view argument(wide[i]);
    std::string gbk = FromWideText(argument);
    // Converting back must give the same text, or a character was replaced.
    exact = argument.empty() || ToWideText(gbk) == argument;
    arguments.push_back(std::move(gbk));
  }
  // The array is freed before either return, so it is released both on success and on a lossy
  // argument.
  LocalFree(wide);
  if (!exact) return std::nullopt;
  return arguments;
}

void UseUtf8ConsoleOutput() { SetConsoleOutputCP(CP_UTF8); }

}  // namespace velkarn::platform
