/*
 * Turns the text of a path into a deletion plan. ParseDrivePath splits a full path into its drive
 * and checked folder names, and FolderNameRefusal judges every single name. Plan then compares the
 * target's names with the parent's and lists each folder between them. Characters are stepped one
 * GBK character at a time, so a double-byte character whose second byte equals "\" is never split.
 * Refusals come out as operator text, prefixed with the path.
 */
#include "deploy/deletion_guard_rules.h"

#include "deploy/deletion_guard.h"

#include <cstddef>

#include "util/gbk_text.h"
#include "util/path_text.h"

namespace velkarn {
namespace {

// A parsed full path; when refusal is set, drive and names hold only what was accepted before the
// refused part.
struct DrivePath {
  std::string drive;  // "D:"
  std::vector<std::string> names;
  std::string refusal;
};

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Splits a full path into its drive and folder names.
DrivePath ParseDrivePath(std::string_view text) {
  DrivePath parsed;
  if (text.empty()) {
    parsed.refusal = "路径为空";
    return parsed;
  }
  // After this step only backslashes are looked for, so "/" and "\" separate names alike.
  const std::string path = WithBackslashes(text);
  if (path.size() < 3 || !IsAsciiLetter(path[0]) || path[1] != ':' || path[2] != '\\') {
    parsed.refusal = "它不是以盘符开头的完整路径";
    return parsed;
  }
  parsed.drive = path.substr(0, 2);
  std::size_t start = 3;
  // The loop runs up to pos == size so the last name is taken without a trailing separator; inside
  // the text it steps a whole GBK character at a time. Empty stretches between separators are
  // skipped, so "D:\a\\b\" gives the names a and b.
  for (std::size_t pos = 3; pos <= path.size(); pos += pos < path.size() ? GbkCharLength(path, pos) : 1) {
    if (pos < path.size() && path[pos] != '\\') continue;
    if (pos > start) {
      std::string name = path.substr(start, pos - start);
      // Each name is refused on its own, so "D:\x\..\y" fails on ".." and is never resolved to
      // "D:\y".
      parsed.refusal = FolderNameRefusal(name);
      if (!parsed.refusal.empty()) return parsed;
      parsed.names.push_back(std::move(name));
    }
    start = pos + 1;
  }
  return parsed;
}

// Joins the drive and the first `count` names; a count of 0 gives the drive root "D:\".
std::string JoinedPath(const std::string& drive, const std::vector<std::string>& names, std::size_t count) {
  std::string path = drive + "\\";
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) path += "\\";
    path += names[i];
  }
  return path;
}

// Whether `names` starts with `prefix`, names compared with ASCII letters folded.
bool StartsWithNames(const std::vector<std::string>& names, const std::vector<std::string>& prefix) {
  if (names.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (!EqualsIgnoringAsciiCase(names[i], prefix[i])) return false;
  }
  return true;
}

std::string Refusal(std::string_view path, std::string_view why) {
  return "拒绝删除“" + std::string(path) + "”：" + std::string(why);
}

// Checks run in order: the target's own parse, the drive root, the drive and leading names against
// the parent, then the parent itself. For the parent D:\Srv\GameServer and the path
// D:\Srv\GameServer\z1\logs, folders becomes D:\Srv\GameServer\z1 followed by
// D:\Srv\GameServer\z1\logs.
DeletionPlan Plan(std::string_view path, const DrivePath& parent, std::string_view parentText) {
  DeletionPlan plan;
  const DrivePath target = ParseDrivePath(path);
  if (!target.refusal.empty()) {
    plan.refusal = Refusal(path, target.refusal);
  } else if (target.names.empty()) {
    plan.refusal = Refusal(path, "它是盘符根目录");
  } else if (!EqualsIgnoringAsciiCase(target.drive, parent.drive) || !StartsWithNames(target.names, parent.names)) {
    plan.refusal = Refusal(path, "它不在“" + std::string(parentText) + "”之内");
  } else if (target.names.size() == parent.names.size()) {
    plan.refusal = Refusal(path, "它就是“" + std::string(parentText) + "”本身");
  } else {
    for (std::size_t count = parent.names.size() + 1; count <= target.names.size(); ++count) {
      plan.folders.push_back(JoinedPath(target.drive, target.names, count));
    }
  }
  return plan;
}

bool HoldsForbiddenCharacter(std::string_view name) {
  // Stepping by GBK character keeps the second byte of a double-byte character from being matched
  // against the ASCII characters below.
  for (std::size_t pos = 0; pos < name.size(); pos += GbkCharLength(name, pos)) {
    const unsigned char c = static_cast<unsigned char>(name[pos]);
    // Control bytes below 0x20 and the byte 0x7F are forbidden along with the listed separators
    // and wildcards.
    if (c < 0x20 || c == 0x7F || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace

DeletionPlan PlanDeletionInside(std::string_view path, std::string_view expectedParent) {
  // A parent that fails to parse refuses every path, naming the parent and why it is unusable.
  const DrivePath parent = ParseDrivePath(expectedParent);
  if (!parent.refusal.empty()) {
    return DeletionPlan{Refusal(path, "上级文件夹“" + std::string(expectedParent) + "”不可用：" + parent.refusal), {}};
  }
  return Plan(path, parent, expectedParent);
}

OperationResult CheckDeletionPath(std::string_view path, std::string_view parent) {
  const DeletionPlan plan = PlanDeletionInside(path, parent);
  return plan.refusal.empty() ? OperationResult::Done() : OperationResult::Refused(plan.refusal);
}

DeletionPlan PlanDeletionBelowDriveRoot(std::string_view path) {
  const DrivePath target = ParseDrivePath(path);
  if (!target.refusal.empty()) return DeletionPlan{Refusal(path, target.refusal), {}};
  // The drive root parses to no names, so Plan accepts any path with at least one valid name on
  // the same drive.
  const std::string root = target.drive + "\\";
  return Plan(path, ParseDrivePath(root), root);
}

// The empty name is checked first, so the later checks only see a name with at least one character
// and name.back() always has one to read.
std::string FolderNameRefusal(std::string_view name) {
  const std::string quoted = "“" + std::string(name) + "”";
  if (name.empty()) return "名称为空";
  if (name == "." || name == "..") return quoted + "不是文件夹名，它指向另一个文件夹";
  if (HoldsForbiddenCharacter(name)) return quoted + "含有文件夹名不能用的字符";
  if (name.back() == '.' || name.back() == ' ') return quoted + "以.或空格结尾，Windows会把它当作另一个文件夹";
  if (IsWindowsDeviceName(name)) return quoted + "是设备名";
  return {};
}

}  // namespace velkarn
