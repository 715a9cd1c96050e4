#pragma once
// The naming of the writers' temporary files (platform/writer_temporaries.h), shared by
// FileWriter and ReplaceFileBytes.

#include <string>
#include <string_view>

namespace velkarn::platform::win32 {

// A new name beside `target` ending with `suffix` (".part" or ".tmp") that no other writer
// uses at the same time. The first call for a folder in this process first removes the
// leftovers of killed writers there.
std::wstring NewTemporaryNameBeside(const std::wstring& target, std::wstring_view suffix);

}  // namespace velkarn::platform::win32
