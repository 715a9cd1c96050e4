/*
 * Reads a file's version resource into a ProgramVersion: first the fixed numeric file and product
 * versions, then string fields from the first language and code page pair of the translation
 * table. A file without a version resource or fixed block gives nullopt; one without a translation
 * table gives only the numbers.
 */
#include "platform/program_version.h"

#include <cwchar>
#include <vector>

#include "platform/wide_text.h"
#include "platform/win32/win32_headers.h"

namespace velkarn::platform {
namespace {

std::string VersionNumbers(DWORD high, DWORD low) {
  return std::to_string(HIWORD(high)) + "." + std::to_string(LOWORD(high)) + "." +
         std::to_string(HIWORD(low)) + "." + std::to_string(LOWORD(low));
}

}  // namespace

std::optional<ProgramVersion> ReadProgramVersion(const std::string& path) {
  const std::wstring widePath = ToWideText(path);
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(widePath.c_str(), &ignored);
  if (size == 0) return std::nullopt;
  std::vector<unsigned char> block(size);
  if (!GetFileVersionInfoW(widePath.c_str(), 0, size, block.data())) return std::nullopt;

  void* value = nullptr;
  UINT length = 0;
  // The query "\\" returns the root block, the fixed version information.
  if (!VerQueryValueW(block.data(), L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) {
    return std::nullopt;
  }
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  ProgramVersion version;
  version.fileVersion = VersionNumbers(fixed->dwFileVersionMS, fixed->dwFileVersionLS);
  version.productVersion = VersionNumbers(fixed->dwProductVersionMS, fixed->dwProductVersionLS);

  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) ||
      length < 2 * sizeof(WORD)) {
    return version;
  }
  // Only the first pair is used, even when the table lists several languages.
  const auto* translation = static_cast<const WORD*>(value);
  version.language = translation[0];
  version.codePage = translation[1];
  const auto text = [&](const wchar_t* name) -> std::string {
    wchar_t query[64];
    // Forms keys such as \StringFileInfo\040904b0\FileDescription, each number as four hex digits.
    std::swprintf(query, std::size(query), L"\\StringFileInfo\\%04x%04x\\%ls", version.language,
                  version.codePage, name);
    void* found = nullptr;
    UINT characters = 0;
    // A missing or empty field gives an empty string.
    if (!VerQueryValueW(block.data(), query, &found, &characters) || characters == 0) return {};
    return FromWideText(std::wstring_view(static_cast<const wchar_t*>(found), characters));
  };
  version.fileDescription = text(L"FileDescription");
  version.fileVersionText = text(L"FileVersion");
  version.productName = text(L"ProductName");
  version.productVersionText = text(L"ProductVersion");
  version.originalFilename = text(L"OriginalFilename");
  return version;
}

}  // namespace velkarn::platform
