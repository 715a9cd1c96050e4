/*
 * Tests of the hex helpers for manifest keys and signatures. BytesToHex writes two lowercase
 * digits per byte. ParseSignatureText and ParsePublicKeyText each need exactly 128 digits for 64
 * bytes but differ in what may stand around them, and HexToBytes<N> takes exactly 2N digits and
 * nothing else.
 */
#include "packages/manifest_hex.h"

#include <gtest/gtest.h>

#include <string>

namespace velkarn {
namespace {

// 64 bytes 00 01 .. 3f and their hex digits.
std::array<std::uint8_t, 64> CountingBytes() {
  std::array<std::uint8_t, 64> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i);
  return bytes;
}
// These 128 digits serve as the accepted text in both parsers' cases.
const std::string kCountingHex = BytesToHex(CountingBytes().data(), 64);

TEST(ManifestHexTest, BytesToHexWritesTwoSmallDigitsPerByte) {
  const std::uint8_t bytes[] = {0x00, 0x0f, 0xa5, 0xff};
  EXPECT_EQ(BytesToHex(bytes, 4), "000fa5ff");
  EXPECT_EQ(kCountingHex.substr(0, 8), "00010203");
  // The digits from index 120 are the last four bytes, 3c to 3f.
  EXPECT_EQ(kCountingHex.substr(120), "3c3d3e3f");
}

struct TextCase {
  const char* name;
  std::string text;
  bool accepted;
};

TEST(ManifestHexTest, SignatureTextIsHexWithAtMostOneLineEnd) {
  std::string upper = kCountingHex;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A signature may end in one LF or one CRLF and nothing else: no blanks, no lone CR and no
  // second line end.
  const TextCase cases[] = {
      {"bare", kCountingHex, true},
      {"line feed", kCountingHex + "\n", true},
      {"CR LF", kCountingHex + "\r\n", true},
      {"capitals", upper + "\n", true},
      {"two line ends", kCountingHex + "\n\n", false},
      {"CR alone", kCountingHex + "\r", false},
      {"leading blank", " " + kCountingHex, false},
      {"trailing blank", kCountingHex + " \n", false},
      {"one digit short", kCountingHex.substr(1), false},
      {"one digit more", kCountingHex + "0", false},
      {"not a digit", "x" + kCountingHex.substr(1), false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto signature = ParseSignatureText(c.text);
    ASSERT_EQ(signature.has_value(), c.accepted);
    if (signature) {
      EXPECT_EQ(*signature, CountingBytes());
    }
  }
}

TEST(ManifestHexTest, PublicKeyTextIsHexBetweenBlanks) {
  // A key may have blanks before and after its digits, but no line end and no blank between them.
  const TextCase cases[] = {
      {"bare", kCountingHex, true},
      {"blanks around", "  " + kCountingHex + "\xA1\xA1 ", true},
      {"line end", kCountingHex + "\n", false},
      {"blank inside", kCountingHex.substr(0, 64) + " " + kCountingHex.substr(64), false},
      {"X only", kCountingHex.substr(0, 64), false},
      {"uncompressed point with its 04 prefix", "04" + kCountingHex, false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto key = ParsePublicKeyText(c.text);
    ASSERT_EQ(key.has_value(), c.accepted);
    if (key) {
      EXPECT_EQ(*key, CountingBytes());
    }
  }
}

TEST(ManifestHexTest, HexToBytesTakesExactlyTwoDigitsPerByte) {
  std::array<std::uint8_t, 32> allAa{};
  allAa.fill(0xAA);
  EXPECT_EQ(HexToBytes<32>(std::string(64, 'A')), allAa);
  EXPECT_EQ(HexToBytes<32>("0f" + std::string(62, 'a'))->front(), 0x0F);
  EXPECT_EQ(HexToBytes<32>(std::string(63, 'a')), std::nullopt);
  // A NUL inside the string counts as a non-digit; building the std::string with length 2 keeps
  // it.
  EXPECT_EQ(HexToBytes<32>(std::string(62, 'a') + std::string("a\0", 2)), std::nullopt);
  EXPECT_EQ(HexToBytes<32>(std::string(62, 'a') + "-1"), std::nullopt);
}

}  // namespace
}  // namespace velkarn
