#pragma once
// The zone directory that the writers write into.

#include <optional>
#include <string>
#include <string_view>

namespace velkarn {

// <ServerRoot>\GameServer\<Dir>, or nullopt when `dir` does not name one folder there:
// the empty text, ".", "..", or a name holding "\", "/" or ":". Files written with such a
// name would land in GameServer itself, above it or anywhere else on the disk.
std::optional<std::string> ZoneDirectoryPath(std::string_view serverRoot, std::string_view dir);

}  // namespace velkarn
