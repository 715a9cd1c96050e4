#include "deploy/deletion_guard.h"

#include <vector>

#include "util/gbk_text.h"

namespace velkarn {
namespace {

// The parts between "\" (or "/") separators; a trail byte "\" of a double-byte character
// separates nothing.
std::vector<std::string> PathParts(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (c >= 0x81 && c <= 0xFE && i + 1 < path.size()) {
      part += path[i];
      part += path[++i];
    } else if (c == '\\' || c == '/') {
      parts.push_back(std::move(part));
      part.clear();
    } else {
      part += path[i];
    }
  }
  parts.push_back(std::move(part));
  return parts;
}

// Parts with empty ones dropped (runs of "\" and a trailing "\"), or nullopt-like empty
// when a part can't name a folder of its own.
bool UsableParts(std::string_view path, std::vector<std::string>& parts) {
  parts.clear();
  for (std::string& part : PathParts(path)) {
    if (part.empty()) continue;
    if (part == "." || part == ".." || part.back() == '.' || part.back() == ' ') return false;
    parts.push_back(std::move(part));
  }
  return true;
}

bool IsDrive(std::string_view part) {
  return part.size() == 2 && part[1] == ':' &&
         ((part[0] >= 'A' && part[0] <= 'Z') || (part[0] >= 'a' && part[0] <= 'z'));
}

bool SamePart(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  return FindGbk(a, b, 0, true) == 0;
}

OperationResult Refused(std::string_view path, std::string_view why) {
  return OperationResult::Refused("拒绝删除“" + std::string(path) + "”：" + std::string(why));
}

}  // namespace

OperationResult CheckDeletionPath(std::string_view path, std::string_view parent) {
  std::vector<std::string> pathParts;
  std::vector<std::string> parentParts;
  if (path.empty()) return Refused(path, "路径为空");
  if (!UsableParts(path, pathParts) || !UsableParts(parent, parentParts)) {
    return Refused(path, "路径含有空名、.或..");
  }
  if (pathParts.empty() || !IsDrive(pathParts[0]) || (path.size() > 2 && path[2] != '\\' && path[2] != '/')) {
    return Refused(path, "不是以盘符开头的完整路径");
  }
  if (parentParts.empty() || !IsDrive(parentParts[0])) return Refused(path, "上级文件夹不是完整路径");
  if (pathParts.size() <= parentParts.size()) return Refused(path, "不在“" + std::string(parent) + "”之下");
  for (std::size_t i = 0; i < parentParts.size(); ++i) {
    if (!SamePart(pathParts[i], parentParts[i])) return Refused(path, "不在“" + std::string(parent) + "”之下");
  }
  return OperationResult::Done();
}

}  // namespace velkarn
