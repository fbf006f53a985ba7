// Named printer command sequences for building test streams by hand.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vprinter_test {

using Stream = std::vector<std::uint8_t>;

inline constexpr std::uint8_t ESC = 27;
inline constexpr std::uint8_t NUL = 0;
inline constexpr std::uint8_t BS = 8;
inline constexpr std::uint8_t HT = 9;
inline constexpr std::uint8_t LF = 10;
inline constexpr std::uint8_t FF = 12;
inline constexpr std::uint8_t CR = 13;
inline constexpr std::uint8_t SO = 14;
inline constexpr std::uint8_t SI = 15;
inline constexpr std::uint8_t DC2 = 18;
inline constexpr std::uint8_t DC4 = 20;

// Takes ints so that letters, codes and counts can be mixed in one list; each is cut to its low 8
// bits.
inline Stream Bytes(std::initializer_list<int> bytes) {
  Stream s;
  for (int b : bytes) s.push_back(static_cast<std::uint8_t>(b));
  return s;
}

// The left side is copied and extended. Stream is only an alias of std::vector, so callers outside
// this namespace need a using directive to find the operator.
inline Stream operator+(Stream a, const Stream& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Zero or fewer times gives an empty stream.
inline Stream Repeat(const Stream& piece, int times) {
  Stream s;
  for (int i = 0; i < times; ++i) s = s + piece;
  return s;
}

// ESC letter lo hi, then the columns: a bit image in the mode of the letter.
inline Stream BitImage(char letter, const Stream& columns) {
  // The count goes low byte first: 300 columns are sent as 44, 1. Above 65,535 the high byte no
  // longer fits and the count would be wrong.
  const auto n = columns.size();
  return Bytes({ESC, letter, static_cast<int>(n % 256), static_cast<int>(n / 256)}) + columns;
}

const auto reset = Bytes({ESC, '@'});
const auto line_spacing_24 = Bytes({ESC, '3', 24});
const auto downloaded_set = Bytes({ESC, '%', 1, NUL});
const auto own_set = Bytes({ESC, '%', 0, NUL});
const auto copy_own_characters = Bytes({ESC, ':', NUL, NUL, NUL});
const auto upper_codes_printable = Bytes({ESC, '6'});
const auto new_line = Bytes({CR, LF});

}  // namespace vprinter_test
