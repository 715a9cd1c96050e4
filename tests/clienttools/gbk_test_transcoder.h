#pragma once
// The GBK and UTF-8 conversions the JSON tests run with: glibc's iconv in the native
// build, the system's code page 936 in the Windows build.

#include "clienttools/server_list_json.h"

namespace velkarn::testing {

TextTranscoder GbkTestTranscoder();

}  // namespace velkarn::testing
