#include <array>
#include <iterator>

#include "clienttools/server_list_codec.h"
#include "clienttools/server_list_json.h"
#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "operations/file_failure.h"
#include "platform/file_system.h"
#include "platform/wide_text.h"

namespace velkarn::ctl {
namespace {

TextTranscoder ExactTranscoder() { return {platform::GbkToUtf8, platform::Utf8ToGbk}; }

int Finish(CtlContext& context, const OperationResult& result, Json payload = Json::object()) {
  ConsoleHost host(context.err);
  if (!result.IsDone()) host.Tell({DescribeResult(result), "错误", NoticeKind::Error});
  return FinishCommand(context.out, result, host, std::move(payload));
}

// Prints the list itself, so that its output is what `serverlist build` reads; only a
// refusal or failure prints a result object.
int DumpServerList(CtlContext& context, const std::vector<std::string>& positionals) {
  const std::string& path = positionals[0];
  const auto bytes = platform::ReadFileBytes(path);
  if (!bytes) return Finish(context, FileFailure("无法读取文件", path));
  ServerList list;
  const ServerListLoadResult loaded = LoadServerList(*bytes, list);
  if (loaded.damagePosition != 0) {
    return Finish(context, OperationResult::Refused("文件已损坏，第 " + std::to_string(loaded.damagePosition) +
                                                    " 字节处的数据不完整：" + path));
  }
  context.out << ServerListToJson(list, ExactTranscoder());
  return 0;
}

// Reads the JSON from a file, or from standard input for "-".
std::optional<std::string> ReadJsonInput(CtlContext& context, const std::string& path) {
  if (path == "-") return std::string(std::istreambuf_iterator<char>(context.in), {});
  return platform::ReadFileBytes(path);
}

int BuildServerList(CtlContext& context, const std::vector<std::string>& positionals) {
  const std::string& jsonPath = positionals[0];
  const std::string& target = positionals[1];
  const auto json = ReadJsonInput(context, jsonPath);
  if (!json) return Finish(context, FileFailure("无法读取文件", jsonPath));
  const ParsedServerListJson parsed = ServerListFromJson(*json, ExactTranscoder());
  if (!parsed.list) return Finish(context, OperationResult::Refused("JSON 有误：" + parsed.error));
  const std::string bytes = SaveServerList(*parsed.list);
  if (!platform::ReplaceFileBytes(target, bytes)) return Finish(context, FileFailure("无法写入文件", target));
  return Finish(context, OperationResult::Done(),
                {{"file", JsonText(target)},
                 {"editions", parsed.list->editions.size()},
                 {"bytes", bytes.size()}});
}

const std::array<Command, 2> kCommands = {{
    {{"serverlist", "dump"}, "<Server.dat>", "把客户端的服务器列表写成 JSON（格式见 docs/serverlist-json.md）", 1, {},
     {}, DumpServerList},
    {{"serverlist", "build"}, "<JSON文件|-> <Server.dat>",
     "由 JSON 写出 Server.dat（先写临时文件再替换）；“-”读标准输入，dump | build 得到同样的字节", 2, {}, {},
     BuildServerList},
}};

}  // namespace

std::span<const Command> ServerListCommands() { return kCommands; }

}  // namespace velkarn::ctl
