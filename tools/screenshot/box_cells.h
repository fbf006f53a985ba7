// The box-drawing, shade and block characters of code page 866 (B0h..DFh)
// drawn by rule on the text cell, so that frames join across cells the way
// they do on a PC screen instead of showing the seams of an outline font.
#pragma once

#include <cstdint>

namespace screenshot {

// The cell grid the rules are drawn on: 9 x 16, the VGA text cell.
inline constexpr int kCellUnitsWide = 9;
inline constexpr int kCellUnitsHigh = 16;

// True for the codes drawn by rule.
bool IsRuledCode(std::uint8_t code);

// Whether the unit (x, y) of the cell is ink for a ruled code. x and y are the
// unit's place on the whole screen (not in the cell), so that shade patterns
// run on unbroken from one cell to the next.
bool RuledInk(std::uint8_t code, int screen_x, int screen_y);

}  // namespace screenshot
