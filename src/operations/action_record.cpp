#include "operations/action_record.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

namespace velkarn {
namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kMask = "***";
constexpr std::string_view kFilePrefix = "velkarn-";
constexpr std::string_view kFileSuffix = ".log";

constexpr std::array<std::pair<RecordedActionKind, std::string_view>, 18> kActionWords = {{
    {RecordedActionKind::Start, "start"},
    {RecordedActionKind::Stop, "stop"},
    {RecordedActionKind::Restart, "restart"},
    {RecordedActionKind::GiveUp, "give-up"},
    {RecordedActionKind::Install, "install"},
    {RecordedActionKind::Deploy, "deploy"},
    {RecordedActionKind::DeployDatabase, "deploy-db"},
    {RecordedActionKind::Backup, "backup"},
    {RecordedActionKind::Restore, "restore"},
    {RecordedActionKind::PatchBuild, "patch-build"},
    {RecordedActionKind::Update, "update"},
    {RecordedActionKind::MySqlStart, "mysql-start"},
    {RecordedActionKind::MySqlStop, "mysql-stop"},
    {RecordedActionKind::WebStart, "web-start"},
    {RecordedActionKind::WebStop, "web-stop"},
    {RecordedActionKind::ScheduledRestart, "schedule-restart"},
    {RecordedActionKind::Maintenance, "maintenance"},
    {RecordedActionKind::Notify, "notify"},
}};

// The fields in the order a line holds them.
constexpr std::array<std::pair<const char*, std::string ActionEntry::*>, 6> kFields = {{
    {"time", &ActionEntry::time},
    {"frontEnd", &ActionEntry::frontEnd},
    {"zone", &ActionEntry::zone},
    {"action", &ActionEntry::action},
    {"outcome", &ActionEntry::outcome},
    {"reason", &ActionEntry::reason},
}};

bool IsDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Where an address that starts at `from` ends: at a blank, a quote, a bracket or a
// character outside ASCII (the Chinese text around it).
std::size_t AddressEnd(std::string_view text, std::size_t from) {
  while (from < text.size()) {
    const auto byte = static_cast<unsigned char>(text[from]);
    if (byte <= ' ' || byte >= 0x80 || byte == '"' || byte == '\'' || byte == '<' || byte == '>') break;
    ++from;
  }
  return from;
}

// The address with its user part and its query (and fragment) masked.
std::string MaskedAddress(std::string_view address) {
  std::string masked;
  const std::size_t authorityEnd = std::min(address.find_first_of("/?#"), address.size());
  const std::size_t at = address.substr(0, authorityEnd).rfind('@');
  std::size_t rest = 0;
  if (at != std::string_view::npos) {
    masked += kMask;
    rest = at;
  }
  const std::size_t query = address.find_first_of("?#", rest);
  masked += address.substr(rest, query == std::string_view::npos ? address.size() - rest : query + 1 - rest);
  if (query != std::string_view::npos) masked += kMask;
  return masked;
}

std::string MaskAddresses(std::string_view text) {
  std::string masked;
  std::size_t copied = 0;
  for (std::size_t scheme = text.find("://"); scheme != std::string_view::npos; scheme = text.find("://", copied)) {
    const std::size_t start = scheme + 3;
    const std::size_t end = AddressEnd(text, start);
    masked += text.substr(copied, start - copied);
    masked += MaskedAddress(text.substr(start, end - start));
    copied = end;
  }
  masked += text.substr(copied);
  return masked;
}

std::string MaskText(std::string text, std::string_view secret) {
  for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + kMask.size())) {
    text.replace(at, secret.size(), kMask);
  }
  return text;
}

std::optional<ActionEntry> ParseActionLine(std::string_view line) {
  const Json json = Json::parse(line, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  ActionEntry entry;
  for (const auto& [name, field] : kFields) {
    const auto found = json.find(name);
    if (found == json.end() || !found->is_string()) return std::nullopt;
    entry.*field = found->get<std::string>();
  }
  return entry;
}

}  // namespace

std::string_view ActionWord(RecordedActionKind kind) {
  for (const auto& [known, word] : kActionWords) {
    if (known == kind) return word;
  }
  return "";
}

std::string_view OutcomeWord(OperationOutcome outcome) {
  switch (outcome) {
    case OperationOutcome::Done: return "done";
    case OperationOutcome::Refused: return "refused";
    case OperationOutcome::Failed: return "failed";
  }
  return "failed";
}

std::string RecordTime(const std::tm& local) {
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return text;
}

std::string ActionRecordFileName(const std::tm& local) {
  char month[32];
  std::snprintf(month, sizeof month, "%04d-%02d", local.tm_year + 1900, local.tm_mon + 1);
  return std::string(kFilePrefix) + month + std::string(kFileSuffix);
}

std::string MaskSecrets(std::string_view reason, const std::vector<std::string>& secrets) {
  std::string masked(reason);
  for (const std::string& secret : secrets) {
    if (!secret.empty()) masked = MaskText(std::move(masked), secret);
  }
  return MaskAddresses(masked);
}

std::string ActionLine(const ActionEntry& entry) {
  Json json = Json::object();
  for (const auto& [name, field] : kFields) json[name] = entry.*field;
  return json.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::vector<ActionEntry> ParseActionLines(std::string_view bytes) {
  std::vector<ActionEntry> entries;
  for (std::size_t end = bytes.find('\n'); end != std::string_view::npos; end = bytes.find('\n')) {
    if (auto entry = ParseActionLine(bytes.substr(0, end))) entries.push_back(std::move(*entry));
    bytes.remove_prefix(end + 1);
  }
  return entries;
}

bool IsRecordDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  if (!IsDigits(text.substr(0, 4)) || !IsDigits(text.substr(5, 2)) || !IsDigits(text.substr(8, 2))) return false;
  const int month = (text[5] - '0') * 10 + (text[6] - '0');
  const int day = (text[8] - '0') * 10 + (text[9] - '0');
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

std::vector<ActionEntry> FilterActions(std::vector<ActionEntry> entries, const ActionFilter& filter) {
  std::erase_if(entries, [&](const ActionEntry& entry) {
    if (!filter.zone.empty() && entry.zone != filter.zone) return true;
    return !filter.since.empty() && std::string_view(entry.time).substr(0, 10) < filter.since;
  });
  std::stable_sort(entries.begin(), entries.end(),
                   [](const ActionEntry& a, const ActionEntry& b) { return a.time < b.time; });
  std::reverse(entries.begin(), entries.end());
  return entries;
}

bool MonthFileMayHold(std::string_view fileName, std::string_view since) {
  if (since.size() < 7) return true;
  if (!fileName.starts_with(kFilePrefix)) return false;
  return fileName.substr(kFilePrefix.size(), 7) >= since.substr(0, 7);
}

}  // namespace velkarn
