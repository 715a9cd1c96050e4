/*
 * Builds the archiver's command line as text. Every path goes in double quotes, so a quote inside
 * one is refused, and the password follows -p unquoted. The checks run before anything is
 * assembled, and a refused build returns an empty command with the reason.
 */
#include "clienttools/patch_rar_command.h"

#include <string_view>

namespace velkarn {
namespace {

bool HoldsQuote(std::string_view text) { return text.find('"') != std::string_view::npos; }

// A password is passed unquoted after -p: a blank would end it, a quote would change it.
bool UnsafePassword(std::string_view password) {
  return password.find_first_of("\" \t\r\n") != std::string_view::npos;
}

}  // namespace

// Level 0 or 7 gives 3; levels 1 to 5 pass unchanged.
int RarLevel(int level) { return level >= 1 && level <= 5 ? level : 3; }

RarCommandBuild BuildRarCommand(const std::string& rarProgramPath, const RarArchiveArgs& args) {
  if (rarProgramPath.empty()) return {{}, kRarPathMissingText};
  if (HoldsQuote(rarProgramPath) || HoldsQuote(args.source) || HoldsQuote(args.archive) ||
      HoldsQuote(args.commentFile) || UnsafePassword(args.password)) {
    return {{}, kRarUnsafeArgumentText};
  }
  std::string arguments = "a -m" + std::to_string(RarLevel(args.level)) + " -ep1 -scul -r0 -iext -o+ ";
  if (!args.commentFile.empty()) arguments += "-z\"" + args.commentFile + "\" ";
  arguments += "\"" + args.archive + "\" \"" + args.source + "\"";
  if (!args.password.empty()) arguments += " -p" + args.password;
  return {{rarProgramPath, std::move(arguments)}, {}};
}

}  // namespace velkarn
