/*
 * Checks that ManifestSignatureFailureText gives an empty text for kValid and, for each of the
 * five failures, a text that mentions 软件包清单. The set size equals the failure count only when no
 * two texts coincide, and the kNoPublicKey text must also name ManifestPublicKey.
 */
#include "packages/manifest_signature_status.h"

#include <gtest/gtest.h>

#include <set>

namespace velkarn {
namespace {

TEST(ManifestSignatureStatusTest, EachFailureHasItsOwnTextAndValidHasNone) {
  EXPECT_EQ(ManifestSignatureFailureText(ManifestSignatureStatus::kValid), "");
  const ManifestSignatureStatus failures[] = {
      ManifestSignatureStatus::kNoPublicKey, ManifestSignatureStatus::kMalformedPublicKey,
      ManifestSignatureStatus::kMissingSignature, ManifestSignatureStatus::kMalformedSignature,
      ManifestSignatureStatus::kWrongSignature};
  std::set<std::string> texts;
  for (auto status : failures) {
    const std::string text = ManifestSignatureFailureText(status);
    SCOPED_TRACE(text);
    EXPECT_NE(text.find("软件包清单"), std::string::npos);
    texts.insert(text);
  }
  EXPECT_EQ(texts.size(), std::size(failures));
  EXPECT_NE(ManifestSignatureFailureText(ManifestSignatureStatus::kNoPublicKey)
                .find("ManifestPublicKey"),
            std::string::npos);
}

}  // namespace
}  // namespace velkarn
