/*
 * Maps each signature status to the Chinese text shown to the operator.
 */
#include "packages/manifest_signature_status.h"

namespace velkarn {

std::string ManifestSignatureFailureText(ManifestSignatureStatus status) {
  switch (status) {
    case ManifestSignatureStatus::kValid:
      return {};
    case ManifestSignatureStatus::kNoPublicKey:
      return "未设置软件包清单的公钥（ManifestPublicKey），无法确认清单来源，清单不可用。";
    case ManifestSignatureStatus::kMalformedPublicKey:
      return "软件包清单的公钥（ManifestPublicKey）不是有效的公钥（应为128位十六进制数字，P-256 曲线上一点的 X 和 Y），请检查设置，清单不可用。";
    case ManifestSignatureStatus::kMissingSignature:
      return "软件包清单没有签名，清单不可用。";
    case ManifestSignatureStatus::kMalformedSignature:
      return "软件包清单的签名格式不对，清单不可用。";
    case ManifestSignatureStatus::kWrongSignature:
      return "软件包清单的签名不符，清单可能被改动过，不可用。";
  }
  // Reached only by a value outside the listed enumerators, which then gets no text, as kValid
  // does.
  return {};
}

}  // namespace velkarn
