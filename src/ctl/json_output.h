#pragma once
// JSON for velkarnctl's standard output: UTF-8, two-space indented. Texts of the console
// are GBK; here they become UTF-8 (bytes that are no GBK text as U+FFFD).

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <string_view>

#include "ctl/console_host.h"
#include "operations/operation_result.h"

namespace velkarn::ctl {

using Json = nlohmann::ordered_json;

// GBK text as UTF-8 for output.
std::string ShownText(std::string_view gbk);
inline Json JsonText(std::string_view gbk) { return ShownText(gbk); }

// {"result": "done"|"refused"|"failed", reason, path, systemError when set, then the
// notices the operation gave}; `payload`'s members come after "result".
Json ResultJson(const OperationResult& result, const ConsoleHost& host, Json payload = Json::object());

void WriteJson(std::ostream& out, const Json& json);

// The exit code of a result: 0 done, 1 refused, 2 failed.
int ExitCodeOf(const OperationResult& result);

// Writes the result with its payload and gives its exit code: how every command ends.
int FinishCommand(std::ostream& out, const OperationResult& result, const ConsoleHost& host,
                  Json payload = Json::object());

// A password as the output shows it: never its text, only whether one is set.
inline Json SecretJson(std::string_view secret) { return secret.empty() ? "" : "********"; }

inline constexpr int kUsageExitCode = 64;

}  // namespace velkarn::ctl
