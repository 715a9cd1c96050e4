#pragma once
// The operations behind the buttons of "常用工具": the GM tool for the older packages and
// the hot-update tool, each downloaded on first use and then started, and the generator's
// page on the official site.

#include <functional>
#include <string>
#include <string_view>

#include "clienttools/tool_package.h"
#include "operations/operation_host.h"
#include "operations/operation_result.h"
#include "settings/server_layout.h"

namespace velkarn {

inline constexpr char kGmToolNotOfferedText[] = "暂不提供！";

// The package mark the GM tool goes by: the package label of Config.ini, which the zone
// list shows on every zone's row; empty while DirSet.ini lists no zone.
std::string GmToolPackageMark(const ServerLayout& layout);

// By the package mark: "345" or "898" start the GM tool, downloading it first when it is
// missing; "1640" or "1643" are told "暂不提供！"; any other mark does nothing. A tool
// still missing after its download is told, not started, and not downloaded again.
OperationResult OpenGmTool(std::string_view packageMark, const ToolLinks& links, OperationHost& host);

// Starts the hot-update tool, downloading it first when it is missing. A tool still
// missing after its download is told, not started, and not downloaded again.
OperationResult OpenHotUpdateTool(const ToolLinks& links, OperationHost& host);

// Opens the official site, where the generator is offered, in the default web browser.
void OpenGenerator(const std::string& officialSiteAddress,
                   const std::function<void(const std::string& address)>& openAddress);

}  // namespace velkarn
