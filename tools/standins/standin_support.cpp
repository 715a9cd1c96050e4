#include "standin_support.h"

#include <cstdio>
#include <thread>

#include "platform/processes.h"
#include "platform/wide_text.h"
#include "util/gbk_text.h"
#include "util/path_text.h"
#include "util/profile_file.h"
#include "util/text_rules.h"

namespace velkarn::standin {
namespace {

std::string LocalTimeText() {
  SYSTEMTIME time;
  GetLocalTime(&time);
  char text[32];
  // The result is 23 characters, e.g. "2026-01-02 03:04:05.006", so 32 bytes leave room for the
  // terminator.
  std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u.%03u", time.wYear, time.wMonth,
                time.wDay, time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
  return text;
}

std::string CurrentDirectoryText() {
  // Called with size 0, GetCurrentDirectoryW returns the length including the null; the second
  // call returns it without, so resize drops the trailing null.
  std::wstring directory(GetCurrentDirectoryW(0, nullptr), L'\0');
  directory.resize(GetCurrentDirectoryW(static_cast<DWORD>(directory.size()), directory.data()));
  return platform::FromWideText(directory);
}

// The program's one window answers WM_CLOSE this way; set before the window is made.
OnClose onClose = OnClose::Close;

// Close and every other message fall through to DefWindowProcW, which destroys the window on
// WM_CLOSE. WM_DESTROY then posts the quit message that ends RunWindow's loop.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE && onClose == OnClose::Ignore) return 0;
  if (message == WM_CLOSE && onClose == OnClose::Ask) {
    const std::wstring caption = platform::ToWideText(ProgramStem());
    if (MessageBoxW(window, L"是否退出？", caption.c_str(), MB_YESNO | MB_ICONQUESTION) == IDYES) DestroyWindow(window);
    return 0;
  }
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

std::string ProgramFolder() { return TextUpToLastSeparator(platform::CurrentProgramPath()); }

std::string ProgramStem() {
  const std::string path = platform::CurrentProgramPath();
  // For "C:\x\MsgServer.exe" the name is "MsgServer.exe". The suffix test ignores case, so ".EXE"
  // is cut too, but a name that is only ".exe" is kept whole.
  std::string name = path.substr(TextUpToLastSeparator(path).size());
  if (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".exe") == 0) {
    name.resize(name.size() - 4);
  }
  return name;
}

void RecordStart() {
  const std::string line = LocalTimeText() + "\t" + std::to_string(GetCurrentProcessId()) + "\t" +
                           CurrentDirectoryText() + "\t" +
                           platform::FromWideText(GetCommandLineW()) + "\r\n";
  const std::wstring logPath = platform::ToWideText(ProgramFolder() + ProgramStem() + ".log");
  // One appending write per line, so programs that start at the same time don't mix lines.
  HANDLE log = CreateFileW(logPath.c_str(), FILE_APPEND_DATA,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  // A log that can't be opened skips the record without failing the program.
  if (log == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(log, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(log);
}

OnClose OnCloseSetting() {
  const std::string value = ProfileFile(ProgramFolder() + "standin.ini").Read("OnClose", ProgramStem());
  // Comparison ignores ASCII case, so "Ask" or "IGNORE" work; any other value gives Close.
  if (EqualsIgnoringAsciiCase(value, "ignore")) return OnClose::Ignore;
  if (EqualsIgnoringAsciiCase(value, "ask")) return OnClose::Ask;
  return OnClose::Close;
}

int RunWindow(HINSTANCE instance, const std::wstring& caption, int show) {
  // Read before the window exists, so messages sent during creation already see the setting.
  onClose = OnCloseSetting();
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"VelkarnStandIn";
  RegisterClassW(&windowClass);
  HWND window = CreateWindowExW(0, windowClass.lpszClassName, caption.c_str(), WS_OVERLAPPEDWINDOW,
                                CW_USEDEFAULT, CW_USEDEFAULT, 420, 160, nullptr, nullptr, instance,
                                nullptr);
  // Returns 1 only when the window can't be made; otherwise 0 once GetMessageW stops returning a
  // positive value (WM_QUIT or an error).
  if (!window) return 1;
  ShowWindow(window, show);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}

int PortSetting(const std::string& profilePath, std::string_view section, std::string_view key,
                int fallback) {
  const std::string text = ProfileFile(profilePath).Read(section, key);
  // Only an empty value falls back. Any other text is taken as TextToNumber reads it, and
  // ListenOnLoopback then refuses anything outside 1..65535.
  return text.empty() ? fallback : TextToNumber(text);
}

SOCKET ListenOnLoopback(int port) {
  WSADATA data;
  // Checked before WSAStartup, so port 0 (an unset setting) or 70000 returns INVALID_SOCKET
  // without touching Winsock.
  if (port <= 0 || port > 65535 || WSAStartup(MAKEWORD(2, 2), &data) != 0) return INVALID_SOCKET;
  SOCKET listener = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (listener == INVALID_SOCKET) return INVALID_SOCKET;
  // Exclusive, so a second stand-in can't share a port another program holds.
  BOOL exclusive = TRUE;
  setsockopt(listener, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
             sizeof exclusive);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A bind failure, e.g. the port already held, closes the socket, so callers only ever get a
  // listening socket or INVALID_SOCKET.
  if (bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, SOMAXCONN) != 0) {
    closesocket(listener);
    return INVALID_SOCKET;
  }
  return listener;
}

// Never returns. Each accepted connection runs on a detached thread, so a slow handler doesn't
// hold up the next accept; a handler that does nothing means an immediate close.
void ServeConnections(SOCKET listener, ConnectionHandler handle) {
  for (;;) {
    const SOCKET connection = accept(listener, nullptr, nullptr);
    if (connection == INVALID_SOCKET) {
      Sleep(100);  // a failed accept doesn't spin
      continue;
    }
    std::thread([connection, handle] {
      handle(connection);
      closesocket(connection);
    }).detach();
  }
}

void ServeConnectionsInBackground(SOCKET listener, ConnectionHandler handle) {
  // The thread gets its own copies of the listener and handler pointer, and the caller goes on at
  // once.
  std::thread(ServeConnections, listener, handle).detach();
}

}  // namespace velkarn::standin
