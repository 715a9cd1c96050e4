#include "platform/wide_text.h"

#include <gtest/gtest.h>

namespace velkarn::platform {
namespace {

TEST(WideText, ConvertsWithCodePage936WhateverTheAnsiCodePage) {
  EXPECT_EQ(ToWideText("魔域 V5"), L"\u9B54\u57DF V5");
  EXPECT_EQ(FromWideText(L"\u9B54\u57DF V5"), "魔域 V5");
  EXPECT_EQ(ToWideText("乗\\"), L"\u4E57\\");
}

TEST(WideText, EdgeCases) {
  EXPECT_TRUE(ToWideText("").empty());
  EXPECT_EQ(FromWideText(std::wstring_view(L"ab\0cd", 5)), "ab") << "stops at the first zero";
  EXPECT_EQ(FromWideText(L"\u0E01"), "?") << "a character GBK lacks";
  EXPECT_EQ(ToWideText("\x81").size(), 1u) << "a lone lead byte becomes one replacement";
}

}  // namespace
}  // namespace velkarn::platform
