#pragma once
// Appending to a file that several programs may write at once (the action record): the
// bytes go to the file's end in one write on a handle opened for appending only, so two
// writers never interleave inside one another's bytes. Paths are GBK. No function
// throws; on failure LastSystemError() (platform/system_error.h) tells why.

#include <string>
#include <string_view>

namespace velkarn::platform {

// Appends `bytes` at the file's end in one write, creating the file when it is missing;
// its folder must exist. False when the file can't be opened or the write fell short
// (then the file may end in a part of the bytes, which a reader can tell by the missing
// line end).
bool AppendWholeBytes(const std::string& path, std::string_view bytes);

}  // namespace velkarn::platform
