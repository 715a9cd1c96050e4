/*
 * Turns a string of three-digit decimal groups into bytes, XORing each byte with a key.
 */
#include "gui/product_caption.h"

namespace velkarn {
namespace {

constexpr unsigned char kCaptionKey = 0x5A;
constexpr std::string_view kScrambledCaption =
    "012063054049059040052122158253137168145231237164230134147178229130140156150242122";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string UnscrambleText(std::string_view digits, unsigned char key) {
  std::string text;
  // The group "123" gives 123 XOR 0x5A = 0x21, '!'; one or two trailing digits are ignored, and a
  // group above 255 ends the text.
  for (std::size_t pos = 0; pos + 3 <= digits.size(); pos += 3) {
    if (!IsDigit(digits[pos]) || !IsDigit(digits[pos + 1]) || !IsDigit(digits[pos + 2])) break;
    const int value = (digits[pos] - '0') * 100 + (digits[pos + 1] - '0') * 10 + (digits[pos + 2] - '0');
    if (value > 255) break;
    text += static_cast<char>(static_cast<unsigned char>(value) ^ key);
  }
  return text;
}

std::string ProductCaption() { return UnscrambleText(kScrambledCaption, kCaptionKey); }

}  // namespace velkarn
