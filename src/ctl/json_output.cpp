/*
 * Turns an operation result and the host's notices into the JSON object every command prints,
 * converting GBK texts to UTF-8. It also maps the outcome to an exit code, and FinishCommand does
 * both in that order.
 */
#include "ctl/json_output.h"

#include "platform/wide_text.h"

namespace velkarn::ctl {
namespace {

const char* OutcomeName(OperationOutcome outcome) {
  switch (outcome) {
    case OperationOutcome::Done: return "done";
    case OperationOutcome::Refused: return "refused";
    case OperationOutcome::Failed: return "failed";
  }
  // An outcome outside the listed cases is shown as failed, which matches exit code 2 below.
  return "failed";
}

const char* KindName(NoticeKind kind) {
  switch (kind) {
    case NoticeKind::Error: return "error";
    case NoticeKind::Information: return "information";
    case NoticeKind::Plain: break;
  }
  return "plain";
}

}  // namespace

std::string ShownText(std::string_view gbk) { return platform::GbkToUtf8Lossy(gbk); }

Json ResultJson(const OperationResult& result, const ConsoleHost& host, Json payload) {
  Json json = Json::object();
  json["result"] = OutcomeName(result.outcome);
  if (!result.reason.empty()) json["reason"] = JsonText(result.reason);
  if (!result.path.empty()) json["path"] = JsonText(result.path);
  if (!result.systemError.empty()) json["systemError"] = JsonText(result.systemError);
  // Payload members are set after the result fields, so a payload key with the same name
  // overwrites one of them; ordered_json keeps insertion order in the output.
  for (auto& [key, value] : payload.items()) json[key] = std::move(value);
  // "notices" appears only when some notice was told, and it comes after the payload.
  if (!host.Notices().empty()) {
    Json notices = Json::array();
    for (const Notice& notice : host.Notices()) {
      notices.push_back({{"title", JsonText(notice.title)}, {"text", JsonText(notice.text)},
                         {"kind", KindName(notice.kind)}});
    }
    json["notices"] = std::move(notices);
  }
  return json;
}

void WriteJson(std::ostream& out, const Json& json) { out << json.dump(2) << '\n'; }

// Refused and failed are kept apart so a script can tell a declined request (1) from a broken one
// (2); 64 is left for usage errors.
int ExitCodeOf(const OperationResult& result) {
  switch (result.outcome) {
    case OperationOutcome::Done: return 0;
    case OperationOutcome::Refused: return 1;
    case OperationOutcome::Failed: return 2;
  }
  return 2;
}

int FinishCommand(std::ostream& out, const OperationResult& result, const ConsoleHost& host, Json payload) {
  WriteJson(out, ResultJson(result, host, std::move(payload)));
  return ExitCodeOf(result);
}

}  // namespace velkarn::ctl
