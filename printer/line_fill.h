// The vertical line fill: after the graphic passes of a line it spends the
// interline advance in slices of at most 24/216 inch and prints, in each,
// short bars under every character whose vertical box stroke goes down, so
// that frames and tables print unbroken at any line interval.
#pragma once

#include <cstdint>
#include <string>

#include "printer/font_byte.h"

// Characters whose single or double vertical stroke continues downward.
bool InBoxDownSingle(std::uint8_t code);
bool InBoxDownDouble(std::uint8_t code);

// Bar of the top h + 1 pins (h 0..8, at most all eight).
std::uint8_t BarMask(int height);

enum GapKind : int {
  kGapBlank = 0,
  kGapSingle = 1,
  kGapDouble = 2,
  kGapSingleBold = 3,
  kGapDoubleBold = 4,
};

// Sends exactly `width` bytes with GraphicsDataFlag off and ScaleMode 1.
void RenderGapColumns(FontByte font_byte, int width, int height, int kind);

// Runs after the graphic passes of a line (the line and CharAttributes as the
// composer left them; the line is rewritten in place) and ends the line's
// paper movement.
void FillVerticalLines(std::string& line);
