/*
 * Fetches the manifest and, only when it arrived, its signature. It verifies the two together and
 * fills in the section only for a valid signature; the host-facing wrapper adds the operator
 * notice.
 */
#include "packages/package_manifest.h"

#include "packages/manifest_signature.h"
#include "net/http_request.h"

namespace velkarn {
namespace {

// The status code of a raw response head ("HTTP/1.1 404 Not Found"), or 0.
int StatusCode(std::string_view head) {
  const std::size_t blank = head.find(' ');
  if (blank == std::string_view::npos) return 0;
  int code = 0;
  // Reads the digits after the first blank: "HTTP/1.1 404 Not Found" gives 404. A head with no
  // blank, or a code of four or more digits, gives 0.
  for (std::size_t i = blank + 1; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i) {
    code = code * 10 + (head[i] - '0');
    if (code > 999) return 0;
  }
  return code;
}

std::string FetchSignatureText(const std::string& manifestAddress) {
  std::string head;
  std::string body = HttpGetSmallAnswer(manifestAddress + ".sig", kManifestSignatureLimits, &head);
  const int status = StatusCode(head);
  // The body of an error answer is discarded. It reaches the check as empty text and so counts as
  // a missing signature.
  return status >= 200 && status < 300 ? body : std::string();
}

}  // namespace

FetchedManifest FetchManifest(const std::string& address, std::string_view publicKeyText) {
  FetchedManifest fetched;
  fetched.bytes = HttpGetSmallAnswer(address, kManifestLimits);
  // An empty body counts as not reached, and no signature request is made.
  fetched.reached = !fetched.bytes.empty();
  if (!fetched.reached) return fetched;
  fetched.signature = VerifySignedManifest(fetched.bytes, FetchSignatureText(address), publicKeyText);
  if (fetched.signature == ManifestSignatureStatus::kValid) fetched.section = ManifestSection(fetched.bytes);
  return fetched;
}

std::string FetchManifestSection(const std::string& address, std::string_view publicKeyText,
                                 OperationHost& host) {
  FetchedManifest fetched = FetchManifest(address, publicKeyText);
  if (fetched.reached && fetched.signature != ManifestSignatureStatus::kValid) {
    host.Tell({ManifestSignatureFailureText(fetched.signature), "软件包清单", NoticeKind::Error});
  }
  return std::move(fetched.section);
}

}  // namespace velkarn
