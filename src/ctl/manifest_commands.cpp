#include <array>
#include <optional>

#include "ctl/commands.h"
#include "ctl/json_output.h"
#include "packages/download_file.h"
#include "packages/download_job.h"
#include "packages/manifest_hex.h"
#include "packages/package_manifest.h"
#include "platform/file_system.h"
#include "platform/system_error.h"

namespace velkarn::ctl {
namespace {

// The entry numbers a manifest can hold (9 is not used, but is listed when present).
constexpr int kFirstEntry = 1;
constexpr int kLastEntry = 11;

const char* SignatureName(ManifestSignatureStatus status) {
  switch (status) {
    case ManifestSignatureStatus::kValid: return "valid";
    case ManifestSignatureStatus::kNoPublicKey: return "no-public-key";
    case ManifestSignatureStatus::kMalformedPublicKey: return "malformed-public-key";
    case ManifestSignatureStatus::kMissingSignature: return "missing-signature";
    case ManifestSignatureStatus::kMalformedSignature: return "malformed-signature";
    case ManifestSignatureStatus::kWrongSignature: return "wrong-signature";
  }
  return "wrong-signature";
}

struct PresentEntry {
  int number = 0;
  PackageSource source;
};

// The entries of the section that name an address, in number order.
std::vector<PresentEntry> PresentEntries(std::string_view section) {
  std::vector<PresentEntry> entries;
  for (int n = kFirstEntry; n <= kLastEntry; ++n) {
    PackageSource source = ManifestPackage(section, n);
    if (!source.address.empty()) entries.push_back({n, std::move(source)});
  }
  return entries;
}

Json EntryJson(const PresentEntry& entry) {
  const auto& check = entry.source.check;
  return {{"number", entry.number},
          {"address", JsonText(entry.source.address)},
          {"sha256", check ? Json(BytesToHex(check->sha256.data(), check->sha256.size())) : Json(nullptr)},
          {"size", check ? Json(check->size) : Json(nullptr)}};
}

// What was fetched, and whether it can be used: not reached is a failure, a manifest
// whose signature doesn't hold (or that has no section) a refusal, told on the error
// stream as the console would tell it in a box.
struct ManifestLook {
  FetchedManifest fetched;
  OperationResult result;
  Json payload;
};

ManifestLook LookAtManifest(const CtlContext& context, ConsoleHost& host) {
  const std::string& address = context.settings.manifestAddress;
  ManifestLook look{FetchManifest(address, context.settings.manifestPublicKey), OperationResult::Done(), {}};
  const FetchedManifest& fetched = look.fetched;
  if (!fetched.reached) {
    look.result = OperationResult::Failed("未能取得软件包清单", address, "");
  } else if (fetched.signature != ManifestSignatureStatus::kValid) {
    look.result = OperationResult::Refused(ManifestSignatureFailureText(fetched.signature));
  } else if (fetched.section.empty()) {
    look.result = OperationResult::Refused("软件包清单中没有[start]和[end]之间的内容，清单不可用。");
  }
  if (!look.result.IsDone()) host.Tell({DescribeResult(look.result), "软件包清单", NoticeKind::Error});

  Json entries = Json::array();
  for (const PresentEntry& entry : PresentEntries(fetched.section)) entries.push_back(EntryJson(entry));
  look.payload = {{"address", JsonText(address)},
                  {"reached", fetched.reached},
                  {"signature", fetched.reached ? Json(SignatureName(fetched.signature)) : Json(nullptr)},
                  {"entries", std::move(entries)}};
  return look;
}

int ShowCommand(CtlContext& context, const std::vector<std::string>&) {
  ConsoleHost host(context.err);
  ManifestLook look = LookAtManifest(context, host);
  return FinishCommand(context.out, look.result, host, std::move(look.payload));
}

// Downloads the entry's archive into a new temporary file, no further than the size the
// manifest gives, checks it as the download job does and deletes it again.
OperationResult VerifyEntry(const PresentEntry& entry) {
  // Without a check nothing is downloaded: the archive couldn't be trusted anyway.
  if (!entry.source.check) return CheckArchive("", std::nullopt);
  const auto path = platform::CreateTemporaryFile();
  if (!path) {
    return OperationResult::Failed("无法在临时文件夹中创建文件", "",
                                   platform::DescribeSystemError(platform::LastSystemError()));
  }
  OperationResult result = DownloadFile(entry.source.address, *path, nullptr, entry.source.check->size);
  if (result.IsDone()) result = CheckArchive(*path, entry.source.check);
  if (platform::QueryPathAttributes(*path)) platform::DeleteOneFile(*path);
  return result;
}

// Every entry's archive is fetched and checked; the result is done only when each holds.
// An archive that doesn't match is a refusal; one that can't be fetched a failure.
int VerifyCommand(CtlContext& context, const std::vector<std::string>&) {
  ConsoleHost host(context.err);
  ManifestLook look = LookAtManifest(context, host);
  if (!look.result.IsDone()) return FinishCommand(context.out, look.result, host, std::move(look.payload));

  Json entries = Json::array();
  std::string refusedNumbers;
  std::string failedNumbers;
  for (const PresentEntry& entry : PresentEntries(look.fetched.section)) {
    const std::string number = std::to_string(entry.number);
    host.AppendProgressLine("条目" + number + "：正在下载 " + entry.source.address);
    const OperationResult result = VerifyEntry(entry);
    host.AppendProgressLine("条目" + number + "：" + (result.IsDone() ? "文件与清单相符" : DescribeResult(result)));
    Json json = EntryJson(entry);
    Json outcome = ResultJson(result, ConsoleHost(context.err));
    for (auto& [key, value] : outcome.items()) json[key] = std::move(value);
    entries.push_back(std::move(json));
    std::string& numbers = result.outcome == OperationOutcome::Failed ? failedNumbers : refusedNumbers;
    if (!result.IsDone()) numbers += (numbers.empty() ? "" : "、") + number;
  }
  look.payload["entries"] = std::move(entries);

  OperationResult overall = OperationResult::Done();
  if (!failedNumbers.empty()) {
    std::string reason = "未能下载条目" + failedNumbers + "的文件";
    if (!refusedNumbers.empty()) reason += "；条目" + refusedNumbers + "的文件与清单不符";
    overall = OperationResult::Failed(reason, "", "");
  } else if (!refusedNumbers.empty()) {
    overall = OperationResult::Refused("条目" + refusedNumbers + "的文件与清单不符");
  }
  if (!overall.IsDone()) host.Tell({overall.reason, "软件包清单", NoticeKind::Error});
  return FinishCommand(context.out, overall, host, std::move(look.payload));
}

const std::array<Command, 2> kCommands = {{
    {{"manifest", "show"}, "",
     "取得软件包清单（设置 ManifestAddress），检查签名（设置 ManifestPublicKey），列出条目的地址、SHA-256 和大小；"
     "清单取不到时退出码为 2，签名不符时为 1",
     0, {}, {}, ShowCommand},
    {{"manifest", "verify"}, "",
     "同 manifest show，再下载每个条目的文件到临时文件夹，按清单的大小和 SHA-256 检查后删除；"
     "有文件不符时退出码为 1，下载失败时为 2",
     0, {}, {}, VerifyCommand},
}};

}  // namespace

std::span<const Command> ManifestCommands() { return kCommands; }

}  // namespace velkarn::ctl
