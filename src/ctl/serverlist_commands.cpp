/*
 * Converts the client's Server.dat list to and from JSON, and rebuilds one big zone of it from the
 * deployed zones. Text is converted both ways, between GBK in the file and UTF-8 in the JSON,
 * through ExactTranscoder. Each failing step returns through Finish, which reports the result as
 * an error notice and ends the command, so no later step or write runs after a refusal.
 */
#include <array>
#include <iterator>

#include "clienttools/server_list_codec.h"
#include "clienttools/server_list_from_registry.h"
#include "clienttools/server_list_json.h"
#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "operations/file_failure.h"
#include "platform/file_system.h"
#include "platform/wide_text.h"
#include "settings/network_settings.h"
#include "util/text_rules.h"
#include "zones/zone_listing.h"

namespace velkarn::ctl {
namespace {

TextTranscoder ExactTranscoder() { return {platform::GbkToUtf8, platform::Utf8ToGbk}; }

int Finish(CtlContext& context, const OperationResult& result, Json payload = Json::object()) {
  ConsoleHost host(context.err);
  // Any result other than Done is also told as an error notice before the result object is
  // written.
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
  // A nonzero damagePosition is the byte where the data ran short; zero means the whole file
  // loaded.
  if (loaded.damagePosition != 0) {
    return Finish(context, OperationResult::Refused("文件已损坏，第 " + std::to_string(loaded.damagePosition) +
                                                    " 字节处的数据不完整：" + path));
  }
  context.out << ServerListToJson(list, ExactTranscoder());
  return 0;
}

// Reads the JSON from a file, or from standard input for "-".
std::optional<std::string> ReadJsonInput(CtlContext& context, const std::string& path) {
  // Reads standard input to its end, so the whole JSON must arrive before parsing starts.
  if (path == "-") return std::string(std::istreambuf_iterator<char>(context.in), {});
  return platform::ReadFileBytes(path);
}

int BuildServerList(CtlContext& context, const std::vector<std::string>& positionals) {
  const std::string& jsonPath = positionals[0];
  const std::string& target = positionals[1];
  const auto json = ReadJsonInput(context, jsonPath);
  if (!json) return Finish(context, FileFailure("无法读取文件", jsonPath));
  const ParsedServerListJson parsed = ServerListFromJson(*json, ExactTranscoder());
  // A JSON error is refused before anything is written, so the target keeps its old bytes.
  if (!parsed.list) return Finish(context, OperationResult::Refused("JSON 有误：" + parsed.error));
  const std::string bytes = SaveServerList(*parsed.list);
  // ReplaceFileBytes gets the whole encoded list at once; a failed write is reported as a file
  // failure naming the target.
  if (!platform::ReplaceFileBytes(target, bytes)) return Finish(context, FileFailure("无法写入文件", target));
  return Finish(context, OperationResult::Done(),
                {{"file", JsonText(target)},
                 {"editions", parsed.list->editions.size()},
                 {"bytes", bytes.size()}});
}

// One big zone of an edition made from the registry, written to a new file; the source
// file stays as it was unless it is also the target.
int ServerListFromRegistry(CtlContext& context, const std::vector<std::string>& positionals) {
  const std::string& source = positionals[0];
  // Editions are numbered from 1 on the command line: with three editions, "2" picks editions[1],
  // while "0" or "4" is refused below; a list with no editions refuses every number.
  const int edition = TextToNumber(positionals[1]);
  const std::string& bigZoneName = positionals[2];
  const std::string& target = positionals[3];
  const auto bytes = platform::ReadFileBytes(source);
  if (!bytes) return Finish(context, FileFailure("无法读取文件", source));
  ServerList list;
  if (const ServerListLoadResult loaded = LoadServerList(*bytes, list); loaded.damagePosition != 0) {
    return Finish(context, OperationResult::Refused("文件已损坏，第 " + std::to_string(loaded.damagePosition) +
                                                    " 字节处的数据不完整：" + source));
  }
  if (edition < 1 || static_cast<std::size_t>(edition) > list.editions.size()) {
    return Finish(context, OperationResult::Refused("版本序号应在 1 到 " + std::to_string(list.editions.size()) +
                                                    " 之间：" + positionals[1]));
  }
  // Every check runs before the write, so a refusal leaves both the source and the target
  // untouched.
  if (bigZoneName.empty()) return Finish(context, OperationResult::Refused("大区名不能为空"));
  const NetworkSettings network = ReadNetworkSettings(context.networkSettingsPath);
  // Only the first external address is required; the second is passed on as read, even if empty.
  if (network.address1.empty()) {
    return Finish(context, OperationResult::Refused("设置页的服务器外网IP1为空，无法写出小区的地址"));
  }
  const std::vector<ZoneRow> zones = ListZones(context.Layout());
  // PutRegistryBigZone returns the big zone's position counted from 0, which is reported as
  // bigZone counted from 1; smallZones counts every zone ListZones returned.
  const std::size_t index = PutRegistryBigZone(list.editions[static_cast<std::size_t>(edition - 1)], bigZoneName,
                                               zones, {network.address1, network.address2});
  if (!platform::ReplaceFileBytes(target, SaveServerList(list))) {
    return Finish(context, FileFailure("无法写入文件", target));
  }
  return Finish(context, OperationResult::Done(),
                {{"file", JsonText(target)}, {"bigZone", index + 1}, {"smallZones", zones.size()}});
}

const std::array<Command, 3> kCommands = {{
    {{"serverlist", "dump"}, "<Server.dat>", "把客户端的服务器列表写成 JSON（格式见 docs/serverlist-json.md）", 1, {},
     {}, DumpServerList},
    {{"serverlist", "build"}, "<JSON文件|-> <Server.dat>",
     "由 JSON 写出 Server.dat（先写临时文件再替换）；“-”读标准输入，dump | build 得到同样的字节", 2, {}, {},
     BuildServerList},
    {{"serverlist", "from-registry"}, "<Server.dat> <版本序号> <大区名> <输出Server.dat>",
     "用 DirSet.ini 的各区替换该版本中同名大区的小区（没有则新增该大区），地址取设置页的外网IP1/IP2", 4, {}, {},
     ServerListFromRegistry},
}};

}  // namespace

std::span<const Command> ServerListCommands() { return kCommands; }

}  // namespace velkarn::ctl
