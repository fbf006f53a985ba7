/*
 * Turns a character's font bits, line density and cell width into an index into the prebuilt
 * GapBarPatterns.
 */
#include "printer/gap_bar_patterns.h"

const GapBarPattern* FindGapBarPattern(bool double_bar, FontByte font_byte,
                                       std::uint8_t density_command, int width) {
  int font = 0;
  switch (font_byte & kFontBits) {
    case kHandwrittenFontBit:
      font = 0;
      break;
    case kTypewriterFontBit:
      font = 1;
      break;
    case kBeautifulFontBit:
      font = 2;
      break;
    case kFastFontBit:
      font = 3;
      break;
    default:
      return nullptr;
  }
  // Width 24 occurs in both halves of kCellWidths, so density must pick the half first: cell 3 at
  // 'L', cell 6 at 'Z'.
  const int first_cell = density_command == 'Z' ? 4 : 0;
  for (int cell = first_cell; cell < first_cell + 4; ++cell) {
    if (gap_bar_detail::kCellWidths[cell] == width) {
      return &GapBarPatterns[((double_bar ? 1 : 0) * kGapBarFonts + font) * kGapBarCells + cell];
    }
  }
  return nullptr;
}
