/*
 * Converts doubles to and from six bytes by splitting a value into a power of two and a 39-bit
 * fraction. The encoder settles rounding and range first, so Pack gets an exponent of 1..255 and a
 * mantissa that fits; the decoder undoes that layout.
 */
#include "settings/six_byte_real.h"

#include <cmath>

namespace {

constexpr int kExponentBias = 129;
constexpr int kMantissaBits = 39;
constexpr std::uint64_t kMantissaMask = (std::uint64_t{1} << kMantissaBits) - 1;
constexpr std::uint8_t kSignBit = 0x80;

SixByteReal Pack(int exponent, std::uint64_t mantissa, bool negative) {
  SixByteReal bytes{};
  bytes[0] = static_cast<std::uint8_t>(exponent);
  for (int i = 1; i <= 5; ++i) {
    bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(mantissa >> (8 * (i - 1)));
  }
  // A 39-bit mantissa leaves this bit clear, so it can hold the sign.
  if (negative) bytes[5] |= kSignBit;
  return bytes;
}

}  // namespace

double DecodeSixByteReal(const SixByteReal& bytes) {
  if (bytes[0] == 0) return 0.0;
  std::uint64_t mantissa = 0;
  for (int i = 5; i >= 1; --i) mantissa = (mantissa << 8) | bytes[static_cast<std::size_t>(i)];
  // Drops the sign, which the loop shifted in as bit 39.
  mantissa &= kMantissaMask;
  const double magnitude = std::ldexp(
      1.0 + std::ldexp(static_cast<double>(mantissa), -kMantissaBits), bytes[0] - kExponentBias);
  return (bytes[5] & kSignBit) ? -magnitude : magnitude;
}

SixByteReal EncodeSixByteReal(double value) {
  if (std::isnan(value) || value == 0.0) return SixByteReal{};
  const bool negative = std::signbit(value);
  if (std::isinf(value)) return Pack(255, kMantissaMask, negative);
  int power = 0;
  const double fraction = std::frexp(std::fabs(value), &power);  // 0.5 <= fraction < 1
  // value = 2^(power - 1) * (1 + m / 2^39); the product below is exact in a
  // double, so llround rounds to the nearest mantissa.
  std::uint64_t mantissa =
      static_cast<std::uint64_t>(std::llround(std::ldexp(2.0 * fraction - 1.0, kMantissaBits)));
  // 1.0 splits into fraction 0.5 and power 1: mantissa 0, exponent 129.
  int exponent = power - 1 + kExponentBias;
  if (mantissa > kMantissaMask) {  // rounded up to the next power of two
    mantissa = 0;
    ++exponent;
  }
  // Tested after the carry, so a value that rounds up to exponent 1 is kept.
  if (exponent < 1) return SixByteReal{};
  if (exponent > 255) return Pack(255, kMantissaMask, negative);
  return Pack(exponent, mantissa, negative);
}
