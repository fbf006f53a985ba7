// Column operations shared by the renderers: dealing rows out to the
// passes, moving a column down to a common baseline, and the pass byte.
#pragma once

#include <cstdint>

#include "printer/glyphs.h"

struct RowSplit {
  std::uint8_t even;  // rows 0, 2, ..., 14 from bit 7 down: passes 1 and 3
  std::uint8_t odd;   // rows 1, 3, ..., 15: passes 2 and 4
};

// x holds rows 0-7, y rows 8-15 (bit 7 the upper row).
RowSplit SplitRows(std::uint8_t x, std::uint8_t y);

// Box-drawing characters, whose strokes are carried to the cell's edges.
inline bool IsBoxDrawing(std::uint8_t code) {
  return code >= 179 && code <= 218;
}

// Moves the column down by shift rows (0..8). For box-drawing characters a
// stroke touching the top is extended over the rows that came in at the top,
// and one touching the bottom of the glyph (row 7 for kind 1, an 8-row
// glyph; row 15 for kind 2, a 16-row glyph) is extended down to row 23.
void ShiftColumn(std::uint8_t code, GlyphColumn& work, int kind, int shift);

// The byte a pass prints of a 16- or 24-row column: passes 1 and 2 the even
// and odd rows 0-15, passes 3 and 4 the even and odd rows 16-23 on the lower
// four pins. third_byte_mask limits the rows 16-23 that are printed.
std::uint8_t PassByte(const GlyphColumn& work, int pass, std::uint8_t third_byte_mask = 0xFF);
