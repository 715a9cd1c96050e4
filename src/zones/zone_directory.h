#pragma once
// The zone directory that the writers write into.

#include <optional>
#include <string>
#include <string_view>

namespace velkarn {

// <ServerRoot>\GameServer\<Dir>, or nullopt when `dir` does not name one folder there of
// its own: the empty text, ".", "..", a name holding "\", "/" or ":", or one ending in
// "." or a blank, which Windows takes as the same folder as the name without them (so
// deleting "1区." would delete the folder of "1区"). Files written with such a name would
// land in GameServer itself, above it, anywhere else on the disk or in another zone.
std::optional<std::string> ZoneDirectoryPath(std::string_view serverRoot, std::string_view dir);

}  // namespace velkarn
