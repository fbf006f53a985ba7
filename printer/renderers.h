// The four glyph renderers. Each draws the character's cell for one pass of
// the line from its font table, as the cell's layout (given by the
// composer) says: it sets ScaleMode for the cell and sends it through
// EmitColumns, so that exactly the cell width of bytes reaches the printer
// output. Called with GraphicsDataFlag on; leaves it on.
#pragma once

#include <cstdint>

#include "printer/font_byte.h"

// One character's cell in one pass of the line.
struct CellLayout {
  std::uint8_t code;
  int pass;                // 1..4
  int width;               // the cell's columns
  bool double_strike;      // the character is double struck
  std::uint8_t font_mask;  // the fonts of the whole line (kMaskFast, ...)
  std::uint8_t density;    // the line's bit-image mode: 'L' 120 dpi, 'Z' 240
};

void RenderFast(const CellLayout& layout);
void RenderBeautiful(const CellLayout& layout);
void RenderTypewriter(const CellLayout& layout);
void RenderHandwritten(const CellLayout& layout);

// Calls the renderer of the character's font with the cell's layout from the
// composer's state. A font byte with no single font bit has no renderer; its
// cell is sent blank so that the column count announced for the pass stays
// true.
void RenderCharacter(FontByte font_byte, std::uint8_t code, int pass);
