#pragma once
// The client patch versions the patch builder makes, in the order of their radio buttons
// (the first selected one wins): which DLL package of the manifest goes with each, where
// it is downloaded to, which file the patch becomes, and what the monitor box says.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace velkarn {

enum class PatchPacker { Rar, Zip };

struct PatchVersion {
  std::string_view name;         // "898", "345", "164X": the output is "<name>patch.zip"
  std::string_view radioName;    // "单选框898"
  std::string_view caption;      // the radio button's caption
  int manifestEntry = 0;         // the DLL package's entry in the package manifest
  std::string_view localZip;     // where the DLL package is downloaded to
  std::string_view lineBeforeDownload;  // monitor lines, without their line end
  std::string_view lineAfterDownload;
  PatchPacker packer = PatchPacker::Zip;
};

std::span<const PatchVersion> PatchVersions();

// The version called `name` ("898", "345", "164X"); nullopt for any other text.
std::optional<PatchVersion> FindPatchVersion(std::string_view name);

// "<serverRoot>\WEB\<name>patch.zip".
std::string PatchOutputPath(std::string_view serverRoot, const PatchVersion& version);

// The monitor's last lines after a completed build, without the final line end:
// "补丁所在位置：<serverRoot>\WEB\<name>patch.zip", the patch's name and the closing lines.
std::string PatchCompletionText(std::string_view serverRoot, const PatchVersion& version);

}  // namespace velkarn
