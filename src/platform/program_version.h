#pragma once
// The version resource of a program file: what Windows shows for it under Properties >
// Details. Texts are GBK. No function throws.

#include <cstdint>
#include <optional>
#include <string>

namespace velkarn::platform {

struct ProgramVersion {
  std::string fileVersion;     // the numeric file version, e.g. "2.0.2.0"
  std::string productVersion;  // the numeric product version
  std::uint16_t language = 0;  // the first translation listed, e.g. 0x0804 (Chinese, PRC)
  std::uint16_t codePage = 0;  // its character set, e.g. 1200 (Unicode)
  // The texts of that translation; empty when the resource lacks one.
  std::string fileDescription;
  std::string fileVersionText;
  std::string productName;
  std::string productVersionText;
  std::string originalFilename;
};

// nullopt when the file can't be read or carries no version resource.
std::optional<ProgramVersion> ReadProgramVersion(const std::string& path);

}  // namespace velkarn::platform
