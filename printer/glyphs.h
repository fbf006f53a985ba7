// Columns of the five glyph tables, read from GlyphTables().
//
// A column is 1, 2 or 3 bytes, first byte the top eight rows, bit 7 the
// upper row. Column numbers count as in the tables: fast 1..11, beautiful
// 1..24, typewriter slots 0..9 and handwritten slots 0..24 (slot 0 is the
// designer's reference column and is never printed).
#pragma once

#include <array>
#include <cstdint>

// Three bytes: rows 0-7, 8-15, 16-23.
using GlyphColumn = std::array<std::uint8_t, 3>;

std::uint8_t FastColumn(std::uint8_t code, int column);
GlyphColumn BeautifulColumn(std::uint8_t code, int column);  // third byte 0
GlyphColumn TypewriterColumn(std::uint8_t code, int slot);
GlyphColumn HandwrittenColumn(bool bold, std::uint8_t code, int slot);

inline GlyphColumn operator|(const GlyphColumn& a, const GlyphColumn& b) {
  return {static_cast<std::uint8_t>(a[0] | b[0]), static_cast<std::uint8_t>(a[1] | b[1]),
          static_cast<std::uint8_t>(a[2] | b[2])};
}
inline GlyphColumn& operator|=(GlyphColumn& a, const GlyphColumn& b) {
  return a = a | b;
}
