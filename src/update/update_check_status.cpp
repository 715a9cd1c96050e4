/*
 * Turns a finished update check into operator text: a failure message chosen by the check's
 * status, or the question that offers a newer version.
 */
#include "update/update_check_status.h"

namespace velkarn {

std::string UpdateCheckFailureText(const UpdateCheck& check) {
  switch (check.status) {
    case UpdateCheckStatus::kOffer:
    case UpdateCheckStatus::kUpToDate:
      return {};
    case UpdateCheckStatus::kServiceFailure:
      // The service's own text is passed on as it arrived; the fixed message is used only when
      // that text is empty.
      return check.serviceMessage.empty() ? "更新服务器未能回答版本查询。" : check.serviceMessage;
    case UpdateCheckStatus::kUnreachable:
      return "无法连接更新服务器，暂时不能检查新版本。";
    case UpdateCheckStatus::kUnreadableAnswer:
      return "更新服务器的回答无法识别，暂时不能检查新版本。";
    case UpdateCheckStatus::kNoPublicKey:
      // This is the only failure text that names a version, taken from the answer's metadata.
      return "发现新版本" + check.metadata.version +
             "，但未设置公钥（ManifestPublicKey），无法确认更新来源，不会更新。";
    case UpdateCheckStatus::kMalformedPublicKey:
      return "公钥（ManifestPublicKey）不是有效的公钥（应为128位十六进制数字，P-256 曲线上一点的 X 和 Y），无法确认更新来源，不会更新。";
    case UpdateCheckStatus::kMissingSignature:
      return "更新信息没有签名，不会更新。";
    case UpdateCheckStatus::kMalformedSignature:
      return "更新信息的签名格式不对，不会更新。";
    case UpdateCheckStatus::kWrongSignature:
      return "更新信息的签名不符，可能被改动过，不会更新。";
  }
  // Reached only for a status value outside the listed enumerators, which then shows no failure.
  return {};
}

std::string UpdateOfferText(std::string_view newestVersion) {
  return "你的软件不是最新版本:" + std::string(newestVersion) + ",是否打开官网更新";
}

}  // namespace velkarn
