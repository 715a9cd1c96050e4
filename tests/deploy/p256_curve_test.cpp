/*
 * Checks IsP256CurvePoint on 64-byte points, x followed by y. The generator, a made key and the
 * generator with y replaced by p − y lie on the curve, because y and p − y have the same square
 * modulo p. A changed y, swapped coordinates, all zeros, all ones and an x equal to the prime p do
 * not.
 */
#include "packages/p256_curve.h"

#include <gtest/gtest.h>

#include "packages/manifest_hex.h"

namespace velkarn {
namespace {

// The curve's generator, a point every P-256 implementation knows.
const std::string kGeneratorX = "6b17d1f2e12c4247f8bce6e563a440f277037d812deb33a0f4a13945d898c296";
const std::string kGeneratorY = "4fe342e2fe1a7f9b8ee7eb4a7c0f9e162bce33576b315ececbb6406837bf51f5";
const std::string kPrime = "ffffffff00000001000000000000000000000000ffffffffffffffffffffffff";

TEST(P256Curve, OnlyPointsOfTheCurveCount) {
  struct Case {
    const char* name;
    std::string hex;
    bool onCurve;
  } cases[] = {
      {"the generator", kGeneratorX + kGeneratorY, true},
      {"a key made by make-key.sh", "695d5cba084ce60d45bcdd240dd018f080050daf986aa69c8b465e4f1af0f46f"
                                    "61aebfb0deb8c21d880f1c5c5fa4160404fcd6d87e6bcba61d35453bc0ba1b7a", true},
      {"the generator's mirror (p - y)", kGeneratorX +
           "b01cbd1c01e58065711814b583f061e9d431cca994cea1313449bf97c840ae0a", true},
      {"y one more", kGeneratorX + kGeneratorY.substr(0, 63) + "6", false},
      {"x and y swapped", kGeneratorY + kGeneratorX, false},
      {"all zeros", std::string(128, '0'), false},
      {"all ones", std::string(128, 'f'), false},
      {"x equal to the prime", kPrime + kGeneratorY, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All 128 digits must parse. The ASSERT ends the case on bad hex, so a failure there belongs
    // to the table and not to the curve check.
    const auto bytes = HexToBytes<64>(c.hex);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(IsP256CurvePoint(*bytes), c.onCurve);
  }
}

}  // namespace
}  // namespace velkarn
