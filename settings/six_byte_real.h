// The 6-byte real of the settings file: byte 0 the exponent (bias 129, 0
// means the value 0), bytes 1..5 a 39-bit mantissa with a hidden leading 1,
// least significant byte first, and the sign in the top bit of byte 5.
#pragma once

#include <array>
#include <cstdint>

using SixByteReal = std::array<std::uint8_t, 6>;

double DecodeSixByteReal(const SixByteReal& bytes);
// The 6-byte real nearest to the value. Values too small for the format give
// 0, values too large (and infinities) the largest of their sign, and a NaN 0.
SixByteReal EncodeSixByteReal(double value);
