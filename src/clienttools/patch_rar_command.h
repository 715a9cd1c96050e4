#pragma once
// The command line of the RAR archiver: which program, which switches, in which order.
// Built here without running anything, so every form can be checked as text.

#include <string>

namespace velkarn {

inline constexpr char kRarPathMissingText[] = "rar路径不存在，请确认是否初始化成功";
inline constexpr char kRarUnsafeArgumentText[] = "rar参数含有引号或空白，无法组成命令行";

struct RarArchiveArgs {
  std::string source;       // the folder packed
  std::string archive;      // the archive written
  std::string password;     // empty: none
  std::string commentFile;  // empty: none
  bool wait = false;        // wait for the archiver to end
  bool showWindow = false;  // the archiver's window shown (hidden otherwise)
  int level = 3;            // 1 to 5; anything else packs at 3
};

// The level the archiver is given: `level` when it lies in 1..5, else 3.
int RarLevel(int level);

struct RarCommand {
  std::string program;    // the RAR program path
  std::string arguments;  // everything after the quoted program

  // The whole command line: the program in quotes, a blank, the arguments.
  std::string CommandLine() const { return "\"" + program + "\" " + arguments; }
};

struct RarCommandBuild {
  RarCommand command;
  std::string error;  // not empty: nothing may be run, and this is why
};

// The command for `args`: "a -m<level> -ep1 -scul -r0 -iext -o+", the comment file after
// -z when given, the archive, the source, and -p with the password when given. An empty
// program path gives kRarPathMissingText. A path holding a double quote, or a password
// holding a quote or a blank, can't be passed on one command line without changing what
// the archiver reads, and gives kRarUnsafeArgumentText.
RarCommandBuild BuildRarCommand(const std::string& rarProgramPath, const RarArchiveArgs& args);

}  // namespace velkarn
