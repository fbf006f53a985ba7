// The four glyph renderers. Each draws the character's cell for one pass of
// the line from its font table: it reads the current cell width, double
// strike, FontMask and DensityCommand of the composer, sets ScaleMode for
// the cell and sends it through EmitColumns, so that exactly the cell width
// of bytes reaches the printer. Called with GraphicsDataFlag on; leaves it on.
#pragma once

#include <cstdint>

#include "printer/font_byte.h"

void RenderFast(std::uint8_t code, int pass);
void RenderBeautiful(std::uint8_t code, int pass);
void RenderTypewriter(std::uint8_t code, int pass);
void RenderHandwritten(std::uint8_t code, int pass);

// Calls the renderer of the character's font. A font byte with no single
// font bit has no renderer; its cell is sent blank so that the column count
// announced for the pass stays true.
void RenderCharacter(FontByte font_byte, std::uint8_t code, int pass);
