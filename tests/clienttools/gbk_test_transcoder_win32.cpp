/*
 * Hands the JSON tests the platform's own GBK and UTF-8 conversions unchanged.
 */
#include "clienttools/gbk_test_transcoder.h"

#include "platform/wide_text.h"

namespace velkarn::testing {

TextTranscoder GbkTestTranscoder() { return {platform::GbkToUtf8, platform::Utf8ToGbk}; }

}  // namespace velkarn::testing
