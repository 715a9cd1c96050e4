#include "clienttools/server_list.h"

#include <gtest/gtest.h>

namespace velkarn {
namespace {

TEST(EditionLabel, FiveNamedEditionsThenThePosition) {
  EXPECT_EQ(EditionLabel(1, 1), "正式版");
  EXPECT_EQ(EditionLabel(2, 5), "怀旧版");
  EXPECT_EQ(EditionLabel(3, 9), "掉钱版");
  EXPECT_EQ(EditionLabel(4, 13), "腾讯版");
  EXPECT_EQ(EditionLabel(5, 17), "BOSS版");
  EXPECT_EQ(EditionLabel(6, 21), "位置：21");
  EXPECT_EQ(EditionLabel(40, 123456), "位置：123456");
}

TEST(ExtraNumber, TextToNumberAndBack) {
  struct Case {
    std::string_view text;
    std::int32_t value;
  } cases[] = {
      {"150", 150},     {"  -7", -7}, {"+8", 8},       {"12abc", 12},
      {"abc", 0},       {"", 0},      {"3.9", 3},      {"１５０", 150},
      {"99999999999", 2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(ExtraNumberValue(c.text), c.value);
  }
  EXPECT_EQ(ExtraNumberText(150), "150");
  EXPECT_EQ(ExtraNumberText(-42), "-42");
  EXPECT_EQ(ExtraNumberText(0), "0");
  EXPECT_EQ(ExtraNumberText(-2147483647 - 1), "-2147483648");
}

TEST(ExtraAddress, TextToOctets) {
  using Octets = std::array<std::uint8_t, 4>;
  struct Case {
    std::string_view text;
    Octets octets;
  } cases[] = {
      {"0.0.0.0", {0, 0, 0, 0}},
      {"192.168.1.10", {192, 168, 1, 10}},
      {"010.0.0.1", {10, 0, 0, 1}},          // leading zeros
      {"192.168.1.300", {192, 168, 1, 44}},  // low 8 bits
      {"1.2.3.4.5", {1, 2, 3, 4}},           // parts after the fourth ignored
      {"-1.256.2.3", {255, 0, 2, 3}},
      {" 1. 2.x.4", {1, 2, 0, 4}},
      {"10.0.1", {10, 0, 1, 0}},  // missing parts are 0
      {"7", {7, 0, 0, 0}},
      {"", {0, 0, 0, 0}},
      {"...", {0, 0, 0, 0}},
      {"abc", {0, 0, 0, 0}},
      {"１.２.３.４", {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(ExtraAddressOctets(c.text), c.octets);
  }
}

TEST(ExtraAddress, OctetsToText) {
  EXPECT_EQ(ExtraAddressText({0, 0, 0, 0}), "0.0.0.0");
  EXPECT_EQ(ExtraAddressText({10, 0, 0, 1}), "10.0.0.1");
  EXPECT_EQ(ExtraAddressText({255, 255, 255, 255}), "255.255.255.255");
}

}  // namespace
}  // namespace velkarn
