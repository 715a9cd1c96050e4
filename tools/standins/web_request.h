#pragma once
// The web server stand-in's reading of a request: its method and the file it names below
// the served folder. OS-free.

#include <string>
#include <string_view>
#include <variant>

namespace velkarn::standin {

struct FileRequest {
  bool headOnly = false;     // HEAD: the headers without the body
  std::string relativePath;  // UTF-8, components joined by "\"; never empty
};

// The HTTP status of a request that is answered without a file: 400, 403 or 405.
struct RequestRefusal {
  int status = 400;
};

// Reads the request line of `head` (the bytes up to the blank line). Only GET and HEAD are
// served (405 otherwise). The target's path is percent-decoded and split at "/"; a path
// that could name something outside the served folder is refused with 403: a component
// that is empty, "." or "..", or that holds "\", ":" or a control character.
std::variant<FileRequest, RequestRefusal> ReadFileRequest(std::string_view head);

}  // namespace velkarn::standin
