#pragma once
// Whether 64 bytes (X then Y, 32 bytes each, big-endian) are a point of the NIST P-256
// curve. A key setting that holds 128 hex digits but no such point is a mistyped setting,
// not a manifest that was tampered with, and the operator is told so.

#include <array>
#include <cstdint>

namespace velkarn {

// True when X and Y are below the field's prime and y² = x³ − 3x + b holds modulo it.
bool IsP256CurvePoint(const std::array<std::uint8_t, 64>& point);

}  // namespace velkarn
