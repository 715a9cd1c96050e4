// Stand-in for the web server ZeRovOduder.exe in <ServerRoot>\WEB: serves the files below
// its own folder over HTTP (GET and HEAD) on 127.0.0.1, at the port of [Server] in the
// ZeRovOduder.ini beside it (80 when it names none), so that client patches built into
// WEB can be fetched. Paths that would leave the folder are refused (403), folders and
// devices are not served (404). A window captioned "ZeRovOduder" shows it runs; a port it
// can't take ends it with exit code 1.

#include <string>
#include <variant>

#include "platform/wide_text.h"
#include "standin_support.h"
#include "web_request.h"

namespace {

using velkarn::standin::FileRequest;
using velkarn::standin::RequestRefusal;

// Checked before each recv, so a head may reach about 16 KiB plus one 4096-byte read before it is
// refused.
constexpr std::size_t kLongestHead = 16 * 1024;
// SO_RCVTIMEO is in milliseconds: a client silent for 10 s makes recv fail, and the connection is
// dropped without a reply.
constexpr DWORD kReceiveTimeoutMs = 10000;

bool SendAll(SOCKET connection, std::string_view bytes) {
  while (!bytes.empty()) {
    // send may take only part of the bytes, so the rest is sent in further rounds until all is
    // sent or send fails.
    const int sent = send(connection, bytes.data(), static_cast<int>(bytes.size()), 0);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return true;
}

void SendStatus(SOCKET connection, int status, std::string_view reason) {
  // For 404 the body is "404 Not Found\n", 14 bytes, so Content-Length is 14.
  const std::string body = std::to_string(status) + " " + std::string(reason) + "\n";
  SendAll(connection, "HTTP/1.1 " + std::to_string(status) + " " + std::string(reason) +
                          "\r\nContent-Type: text/plain\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
}

std::string ContentType(const std::string& path) {
  // The last dot in the whole path counts, so "v1.2\patch" gives ".2\patch" and
  // application/octet-stream.
  const std::size_t dot = path.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : path.substr(dot);
  if (_stricmp(extension.c_str(), ".html") == 0 || _stricmp(extension.c_str(), ".htm") == 0) {
    return "text/html";
  }
  if (_stricmp(extension.c_str(), ".txt") == 0) return "text/plain";
  return "application/octet-stream";
}

std::wstring FromUtf8(const std::string& text) {
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                         static_cast<int>(text.size()), nullptr, 0);
  // Invalid UTF-8 makes the conversion fail and returns empty, which SendFile answers with 400
  // because a valid path is never empty.
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                      wide.data(), length);
  return wide;
}

void SendFile(SOCKET connection, const FileRequest& request) {
  const std::wstring relative = FromUtf8(request.relativePath);
  if (relative.empty()) return SendStatus(connection, 400, "Bad Request");
  // ProgramFolder ends in "\", and ReadFileRequest has already refused ".." and ":", so the path
  // stays below the program folder.
  const std::wstring path = velkarn::platform::ToWideText(velkarn::standin::ProgramFolder()) + relative;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return SendStatus(connection, 404, "Not Found");
  BY_HANDLE_FILE_INFORMATION information{};
  // Only regular files on the disk: not a folder, not a device named like a file ("CON").
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileInformationByHandle(file, &information) ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(file);
    return SendStatus(connection, 404, "Not Found");
  }
  const unsigned long long size =
      (static_cast<unsigned long long>(information.nFileSizeHigh) << 32) | information.nFileSizeLow;
  // Headers are sent before the body is read. If a read fails partway, the connection closes short
  // of Content-Length.
  bool sending = SendAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: " +
                                         ContentType(request.relativePath) +
                                         "\r\nContent-Length: " + std::to_string(size) +
                                         "\r\nConnection: close\r\n\r\n");
  static constexpr DWORD kPiece = 64 * 1024;
  std::string piece(kPiece, '\0');
  DWORD got = 0;
  // For HEAD the loop never runs, so only the headers with the full size go out.
  while (sending && !request.headOnly && ReadFile(file, piece.data(), kPiece, &got, nullptr) &&
         got > 0) {
    sending = SendAll(connection, std::string_view(piece.data(), got));
  }
  CloseHandle(file);
}

void Serve(SOCKET connection) {
  setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&kReceiveTimeoutMs),
             sizeof kReceiveTimeoutMs);
  std::string head;
  char buffer[4096];
  // Bytes after the blank line are ignored; the request body is never read.
  while (head.find("\r\n\r\n") == std::string::npos) {
    if (head.size() > kLongestHead) return SendStatus(connection, 400, "Bad Request");
    const int got = recv(connection, buffer, sizeof buffer, 0);
    // A closed connection or a timeout ends it without any reply.
    if (got <= 0) return;
    head.append(buffer, static_cast<std::size_t>(got));
  }
  const auto request = velkarn::standin::ReadFileRequest(head);
  if (const auto* refusal = std::get_if<RequestRefusal>(&request)) {
    // Only 403 and 405 get their own lines; every other refusal status is answered as 400.
    switch (refusal->status) {
      case 403: return SendStatus(connection, 403, "Forbidden");
      case 405: return SendStatus(connection, 405, "Method Not Allowed");
      default: return SendStatus(connection, 400, "Bad Request");
    }
  }
  SendFile(connection, std::get<FileRequest>(request));
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
  using namespace velkarn;
  standin::RecordStart();
  const int port =
      standin::PortSetting(standin::ProgramFolder() + "ZeRovOduder.ini", "Server", "Port", 80);
  const SOCKET listener = standin::ListenOnLoopback(port);
  // The listener is opened before the window, so a port that is taken ends the program without
  // showing a window.
  if (listener == INVALID_SOCKET) return 1;
  standin::ServeConnectionsInBackground(listener, Serve);
  return standin::RunWindow(instance, L"ZeRovOduder", show);
}
