#include "packages/p256_curve.h"

namespace velkarn {
namespace {

// 256-bit numbers as four 64-bit limbs, least significant first.
using Number = std::array<std::uint64_t, 4>;

constexpr Number kPrime = {0xFFFFFFFFFFFFFFFFull, 0x00000000FFFFFFFFull, 0x0000000000000000ull,
                           0xFFFFFFFF00000001ull};
constexpr Number kCurveB = {0x3BCE3C3E27D2604Bull, 0x651D06B0CC53B0F6ull, 0xB3EBBD55769886BCull,
                            0x5AC635D8AA3A93E7ull};

Number FromBigEndian(const std::uint8_t* bytes) {
  Number n{};
  for (int i = 0; i < 32; ++i) n[3 - i / 8] = (n[3 - i / 8] << 8) | bytes[i];
  return n;
}

bool Below(const Number& a, const Number& b) {
  for (int i = 3; i >= 0; --i) {
    if (a[i] != b[i]) return a[i] < b[i];
  }
  return false;
}

// a += b (or a -= b) over 256 bits; returns the carry (or borrow) out of the top limb.
std::uint64_t Add(Number& a, const Number& b) {
  unsigned __int128 carry = 0;
  for (int i = 0; i < 4; ++i) {
    carry += static_cast<unsigned __int128>(a[i]) + b[i];
    a[i] = static_cast<std::uint64_t>(carry);
    carry >>= 64;
  }
  return static_cast<std::uint64_t>(carry);
}

std::uint64_t Subtract(Number& a, const Number& b) {
  std::uint64_t borrow = 0;
  for (int i = 0; i < 4; ++i) {
    const unsigned __int128 taken = static_cast<unsigned __int128>(b[i]) + borrow;
    borrow = static_cast<unsigned __int128>(a[i]) < taken ? 1 : 0;
    a[i] = static_cast<std::uint64_t>(a[i] - taken);
  }
  return borrow;
}

// Both operands below the prime; so is the result.
Number AddModPrime(Number a, const Number& b) {
  if (Add(a, b) != 0 || !Below(a, kPrime)) Subtract(a, kPrime);
  return a;
}

Number SubtractModPrime(Number a, const Number& b) {
  if (Subtract(a, b) != 0) Add(a, kPrime);
  return a;
}

// Double and add over b's bits: slow next to a field library, but one check per
// manifest needs no more.
Number MultiplyModPrime(const Number& a, const Number& b) {
  Number product{};
  for (int bit = 255; bit >= 0; --bit) {
    product = AddModPrime(product, product);
    if ((b[bit / 64] >> (bit % 64)) & 1) product = AddModPrime(product, a);
  }
  return product;
}

}  // namespace

bool IsP256CurvePoint(const std::array<std::uint8_t, 64>& point) {
  const Number x = FromBigEndian(point.data());
  const Number y = FromBigEndian(point.data() + 32);
  if (!Below(x, kPrime) || !Below(y, kPrime)) return false;
  const Number threeX = AddModPrime(AddModPrime(x, x), x);
  const Number right =
      AddModPrime(SubtractModPrime(MultiplyModPrime(MultiplyModPrime(x, x), x), threeX), kCurveB);
  return MultiplyModPrime(y, y) == right;
}

}  // namespace velkarn
