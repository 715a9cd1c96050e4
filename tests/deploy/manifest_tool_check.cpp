// Test helper: checks what tools/manifest made on the host, with the console's own code.
//   manifest_tool_check.exe DIR
// Reads DIR\manifest.txt, its signature DIR\manifest.txt.sig and the public key (the
// first line of DIR\key\manifest-public.hex), then checks DIR\package.zip against entry
// 4's archive check. Prints the signature status and the archive's result. Exit code: 0
// when both hold, 1 when the signature check fails, 2 when the archive does not match.

#include <cstdio>
#include <string>

#include "packages/manifest.h"
#include "packages/manifest_signature.h"
#include "platform/crypto.h"
#include "platform/file_system.h"
#include "platform/wide_text.h"

namespace {

std::string FileOrEmpty(const std::string& path) {
  return velkarn::platform::ReadFileBytes(path).value_or(std::string());
}

// The key file's first line, as the operator copies it into the setting.
std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find_first_of("\r\n"));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace velkarn;
  if (argc != 2) return 64;
  const std::string dir = platform::FromWideText(argv[1]);
  const std::string manifest = FileOrEmpty(dir + "\\manifest.txt");
  const ManifestSignatureStatus status =
      VerifySignedManifest(manifest, FileOrEmpty(dir + "\\manifest.txt.sig"),
                           FirstLine(FileOrEmpty(dir + "\\key\\manifest-public.hex")));
  std::printf("signature status %d\n", static_cast<int>(status));
  if (status != ManifestSignatureStatus::kValid) return 1;

  const auto check = ManifestArchiveCheck(ManifestSection(manifest), 4);
  const auto archive = platform::Sha256OfFile(dir + "\\package.zip");
  const bool matches = check && archive && archive->sha256 == check->sha256 &&
                       archive->size == check->size;
  std::printf("archive %s\n", matches ? "matches" : "does not match");
  return matches ? 0 : 2;
}
