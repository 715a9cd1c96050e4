/*
 * Holds the three patch versions in one fixed table in radio-button order, and derives the output
 * path and the completion text from a version's name. FindPatchVersion compares names exactly, so
 * "164x" finds nothing.
 */
#include "clienttools/patch_versions.h"

#include <array>

namespace velkarn {
namespace {

constexpr std::array<PatchVersion, 3> kVersions = {{
    {"898", "单选框898", "制作898 配套补丁+DLL", 2, "C:\\898dll.zip", "下载898DLL补丁中......",
     "下载898DLL补丁解压完成......", PatchPacker::Rar},
    {"345", "单选框178", "制作345 配套补丁+DLL（178通用）", 3, "C:\\345dll.zip", "下载345配套DLL补丁中......",
     "下载345DLL补丁解压完成......", PatchPacker::Zip},
    {"164X", "单选框1640", "制作164X补丁地图+DLL", 10, "C:\\164Xdll.zip", "下载164XDLL补丁中......",
     "下载164XDLL补丁解压完成......", PatchPacker::Zip},
}};

}  // namespace

std::span<const PatchVersion> PatchVersions() { return kVersions; }

std::optional<PatchVersion> FindPatchVersion(std::string_view name) {
  for (const PatchVersion& version : kVersions) {
    if (version.name == name) return version;
  }
  return std::nullopt;
}

std::string PatchOutputPath(std::string_view serverRoot, const PatchVersion& version) {
  // For server root D:\Srv and version 345 this gives D:\Srv\WEB\345patch.zip.
  return std::string(serverRoot) + "\\WEB\\" + std::string(version.name) + "patch.zip";
}

std::string PatchCompletionText(std::string_view serverRoot, const PatchVersion& version) {
  const std::string fileName = std::string(version.name) + "patch.zip";
  // The location line repeats PatchOutputPath's text, so the two must change together.
  return "补丁所在位置：" + std::string(serverRoot) + "\\WEB\\" + fileName + "\r\n补丁名称：【" + fileName +
         "】\r\n补丁重铸全部完成......\r\n--------------------------------------------\r\n\r\nBy Quillon";
}

}  // namespace velkarn
