#pragma once
// Facts about the machine the program runs on.

#include <cstdint>
#include <string>

namespace velkarn::platform {

// The computer's name as Windows shows it (GBK); empty when it can't be read.
std::string ThisComputerName();

// Milliseconds since the machine started.
std::uint64_t MillisecondsSinceBoot();

}  // namespace velkarn::platform
