#pragma once
// The temporary files this program's writers (FileWriter, ReplaceFileBytes) make beside
// their targets: "<target>.~<process id>-<n>.part" and "<target>.~<process id>-<n>.tmp". A
// writer killed before its move leaves one behind under a name no later run reuses, so
// the first write into a folder in each run removes those whose process no longer runs
// and that no program holds open. Names are GBK.

#include <string_view>

namespace velkarn::platform {

// True for a name of that form (a name only, not a path).
bool IsWriterTemporaryName(std::string_view fileName);

}  // namespace velkarn::platform
