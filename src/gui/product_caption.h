#pragma once
// The main window's caption is kept scrambled in the program's data, so it doesn't show up
// as plain text in the file: three decimal digits per byte, each byte XORed with a key.

#include <string>
#include <string_view>

namespace velkarn {

// The bytes of a scrambled text; reading stops at the first group that isn't three digits.
std::string UnscrambleText(std::string_view digits, unsigned char key);

// The product caption, unscrambled.
std::string ProductCaption();

}  // namespace velkarn
