// Stand-in for a zone's account server, for tests and the demo: shows a window captioned
// "<SERVER_TITLE> [V5.0]" from [System] of the config.ini beside it, as the real server
// does, and runs until its window is closed or the process is ended.

#include <windows.h>

#include <string>

#include "platform/processes.h"
#include "platform/wide_text.h"
#include "util/path_text.h"
#include "util/profile_file.h"

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  using namespace velkarn;
  const std::string folder = TextUpToLastSeparator(platform::CurrentProgramPath());
  const std::string title = ProfileFile(folder + "config.ini").Read("System", "SERVER_TITLE");
  const std::wstring caption = platform::ToWideText(title + " [V5.0]");

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"VelkarnStandInAccountServer";
  RegisterClassW(&windowClass);
  CreateWindowExW(0, windowClass.lpszClassName, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  CW_USEDEFAULT, CW_USEDEFAULT, 420, 160, nullptr, nullptr, instance, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
