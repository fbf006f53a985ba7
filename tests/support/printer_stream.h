// Printer byte streams for the tests, written as goldens read: one command or
// piece a line, control codes by name.
//
//   const Bytes expected = Join({
//       reset,
//       BitImage('L', Codes({0x80, 0x40})),
//       Repeat(NUL, 15),
//   });
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace printer_stream {

using Bytes = std::vector<std::uint8_t>;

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
inline constexpr std::uint8_t ESC = 27;
inline constexpr std::uint8_t SP = 32;

// Bytes given as numbers, characters and codes alike.
inline Bytes Codes(std::initializer_list<int> codes) {
  Bytes bytes;
  for (int code : codes) bytes.push_back(static_cast<std::uint8_t>(code));
  return bytes;
}

inline Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The pieces one after another.
inline Bytes Join(std::initializer_list<Bytes> pieces) {
  Bytes all;
  for (const Bytes& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

inline Bytes Repeat(std::uint8_t byte, int count) {
  return Bytes(static_cast<std::size_t>(count), byte);
}

inline Bytes Repeat(const Bytes& piece, int times) {
  Bytes all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

// ESC letter lo hi, then the columns: a bit image in the mode of the letter.
inline Bytes BitImage(char letter, const Bytes& columns) {
  const auto n = columns.size();
  return Codes({ESC, letter, static_cast<int>(n % 256), static_cast<int>(n / 256)}) + columns;
}

// Commands by what they do.
inline const Bytes reset = {ESC, '@'};
inline const Bytes line_spacing_24 = {ESC, '3', 24};
inline const Bytes downloaded_set = {ESC, '%', 1, NUL};
inline const Bytes own_set = {ESC, '%', 0, NUL};
inline const Bytes copy_own_characters = {ESC, ':', NUL, NUL, NUL};
inline const Bytes upper_codes_printable = {ESC, '6'};
inline const Bytes new_line = {CR, LF};

}  // namespace printer_stream
