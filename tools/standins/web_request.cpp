/*
 * Turns the request line of an HTTP head into a method and a relative file path, or a refusal
 * status. The target is split from the method, its query and fragment dropped, and the rest after
 * "/" percent-decoded. Then it is cut at "/" and each component checked before being joined with
 * "\". Decoding happens before splitting, so encoded separators are checked like literal ones.
 */
#include "web_request.h"

#include <optional>

namespace velkarn::standin {
namespace {

// "%41" decodes to "A"; "%4" at the end or "%G1" returns nullopt. "%2F" becomes a "/" and later
// splits the path, and "%5C" becomes a "\" that SafeComponent refuses.
std::optional<std::string> PercentDecoded(std::string_view text) {
  auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    if (i + 2 >= text.size() || digit(text[i + 1]) < 0 || digit(text[i + 2]) < 0) {
      return std::nullopt;
    }
    decoded += static_cast<char>(digit(text[i + 1]) * 16 + digit(text[i + 2]));
    i += 2;
  }
  return decoded;
}

// Empty rejects "//" and a trailing "/". A colon rejects drive letters and stream names, and a
// backslash rejects a second separator.
bool SafeComponent(std::string_view component) {
  if (component.empty() || component == "." || component == "..") return false;
  for (const char c : component) {
    if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  return true;
}

}  // namespace

std::variant<FileRequest, RequestRefusal> ReadFileRequest(std::string_view head) {
  // With no "\r\n", the whole head is taken as the request line.
  const std::string_view line = head.substr(0, head.find("\r\n"));
  const std::size_t methodEnd = line.find(' ');
  if (methodEnd == std::string_view::npos) return RequestRefusal{400};
  const std::size_t targetEnd = line.find(' ', methodEnd + 1);
  const std::string_view method = line.substr(0, methodEnd);
  std::string_view target = line.substr(methodEnd + 1, targetEnd == std::string_view::npos
                                                           ? std::string_view::npos
                                                           : targetEnd - methodEnd - 1);
  if (method != "GET" && method != "HEAD") return RequestRefusal{405};
  target = target.substr(0, target.find_first_of("?#"));
  if (target.empty() || target.front() != '/') return RequestRefusal{400};
  const auto path = PercentDecoded(target.substr(1));
  if (!path) return RequestRefusal{400};

  // Example: "GET /patch/a%20b.zip?v=1 HTTP/1.1" yields headOnly false and relativePath "patch\a
  // b.zip". "GET / HTTP/1.1" has an empty component and gets 403.
  FileRequest request{method == "HEAD", ""};
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path->find('/', start);
    const std::string_view component = std::string_view(*path).substr(
        start, end == std::string::npos ? std::string::npos : end - start);
    if (!SafeComponent(component)) return RequestRefusal{403};
    if (!request.relativePath.empty()) request.relativePath += '\\';
    request.relativePath += component;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return request;
}

}  // namespace velkarn::standin
