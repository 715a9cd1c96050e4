/*
 * Checks the GBK conversions: ToWideText and FromWideText between GBK bytes and wide text, the
 * strict GbkToUtf8 and Utf8ToGbk that return nullopt unless every byte or character converts
 * exactly, and GbkToUtf8Lossy, which puts U+FFFD where the strict reader would refuse. Each table
 * row is named with SCOPED_TRACE, so a failure points at its case.
 */
#include "platform/wide_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace velkarn::platform {
namespace {

// UTF-8 bytes of a u8 literal (plain literals are compiled to GBK).
std::string Utf8(std::u8string_view text) {
  // The cast only reinterprets char8_t as char, so the string holds the literal's UTF-8 bytes
  // unchanged. Embedded zeros are kept too, since the size is passed rather than found by a
  // terminator.
  return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

TEST(WideText, ConvertsWithCodePage936WhateverTheAnsiCodePage) {
  EXPECT_EQ(ToWideText("魔域 V5"), L"\u9B54\u57DF V5");
  EXPECT_EQ(FromWideText(L"\u9B54\u57DF V5"), "魔域 V5");
  EXPECT_EQ(ToWideText("乗\\"), L"\u4E57\\");
}

TEST(WideText, EdgeCases) {
  EXPECT_TRUE(ToWideText("").empty());
  // The view's length of 5 covers the zero, so the stop comes from FromWideText itself. GbkToUtf8
  // below keeps zero bytes instead.
  EXPECT_EQ(FromWideText(std::wstring_view(L"ab\0cd", 5)), "ab") << "stops at the first zero";
  EXPECT_EQ(FromWideText(L"\u0E01"), "?") << "a character GBK lacks";
  EXPECT_EQ(ToWideText("\x81").size(), 1u) << "a lone lead byte becomes one replacement";
}

struct GbkCase {
  const char* what;
  std::string gbk;
  std::optional<std::string> utf8;  // nullopt: not GBK
};

TEST(GbkToUtf8, ConvertsOnlyTextThatIsExactlyGbk) {
  // A lead byte followed by a byte that cannot trail it, such as 0x81 then a blank, makes the
  // whole result nullopt rather than a partial one.
  const GbkCase cases[] = {
      {"Chinese", "魔域 V5 乗\\", Utf8(u8"魔域 V5 乗\\")},
      {"ASCII", "127.0.0.1:9958", "127.0.0.1:9958"},
      {"empty", "", ""},
      {"zero bytes are characters", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"the euro sign of code page 936", "\x80", Utf8(u8"€")},
      {"an invalid trail byte", "魔\x81\x20", std::nullopt},
      {"a lone lead byte at the end", "abc\xC4", std::nullopt},
      {"a user-defined character of code page 936", "\xA2\x40", Utf8(u8"\uE526")},
      {"a byte that starts nothing", "\xFF", std::nullopt},
  };
  for (const GbkCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8);
  }
}

struct Utf8Case {
  const char* what;
  std::string utf8;
  std::optional<std::string> gbk;  // nullopt: refused
};

TEST(Utf8ToGbk, ConvertsOnlyValidUtf8WhoseEveryCharacterGbkHas) {
  const Utf8Case cases[] = {
      {"Chinese", Utf8(u8"魔域 V5 乗\\"), "魔域 V5 乗\\"},
      {"ASCII", "127.0.0.1:9958", "127.0.0.1:9958"},
      {"empty", "", ""},
      {"the euro sign", Utf8(u8"€"), "\x80"},
      {"an emoji GBK lacks", Utf8(u8"区😀"), std::nullopt},
      {"a Thai letter GBK lacks", Utf8(u8"\u0E01"), std::nullopt},
      {"a letter GBK has only a look-alike for", Utf8(u8"\u00C4"), std::nullopt},
      {"a cut sequence", "ab\xE9\xAD", std::nullopt},
      {"a stray continuation byte", "\x80" "ab", std::nullopt},
      {"an overlong slash", "\xC0\xAF", std::nullopt},
      {"an encoded surrogate", "\xED\xA0\x80", std::nullopt},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk);
  }
}

// In the third row the bad pair 0x81 0x20 yields one U+FFFD and the blank survives, so a rejected
// trail byte is read again as a character of its own.
TEST(GbkToUtf8Lossy, ReplacesWhatIsNotGbkAndKeepsTheRest) {
  const std::pair<std::string, std::string> cases[] = {
      {"魔域 V5", Utf8(u8"魔域 V5")},
      {"", ""},
      {"魔\x81\x20域", Utf8(u8"魔\uFFFD 域")},
      {"abc\xC4", Utf8(u8"abc\uFFFD")},
      {"\xFF" "a", Utf8(u8"\uFFFDa")},
  };
  for (const auto& [gbk, shown] : cases) {
    SCOPED_TRACE(shown);
    EXPECT_EQ(GbkToUtf8Lossy(gbk), shown);
  }
}

}  // namespace
}  // namespace velkarn::platform
