// Test helper: a GUI program that shows a window with the caption given as its command
// line, like the game's servers do, and lives until it is ended (at most 60 seconds).
// Beside the captioned window it keeps an invisible window and a visible owned window,
// which window searches must pass over.

#include <windows.h>

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"VelkarnTestCaptionWindow";
  RegisterClassW(&windowClass);

  CreateWindowExW(0, windowClass.lpszClassName, L"hidden", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                  nullptr, nullptr, instance, nullptr);
  HWND main = CreateWindowExW(0, windowClass.lpszClassName, commandLine,
                              WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 120, nullptr,
                              nullptr, instance, nullptr);
  CreateWindowExW(0, windowClass.lpszClassName, L"owned", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60,
                  60, 200, 100, main, nullptr, instance, nullptr);

  SetTimer(nullptr, 0, 60000, nullptr);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER) break;
    DispatchMessageW(&message);
  }
  return 0;
}
