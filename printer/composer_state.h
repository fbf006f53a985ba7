// The state of the line being composed: rebuilt for every line by
// ComposeLine, read and written by the renderers and the line fill.
#pragma once

#include <cstdint>

#include "printer/glyphs.h"

// FontMask bits.
inline constexpr std::uint8_t kMaskFast = 1;
inline constexpr std::uint8_t kMaskBeautiful = 2;
inline constexpr std::uint8_t kMaskTallFont = 4;  // typewriter or handwritten (24 rows)
// The beautiful font beside a 24-row one on the line.
constexpr bool BesideTallFont(std::uint8_t font_mask) {
  return (font_mask & (kMaskBeautiful | kMaskTallFont)) == (kMaskBeautiful | kMaskTallFont);
}

struct ComposerState {
  std::uint8_t DensityCommand = 'L';  // 'L' 120 dots per inch, 'Z' 240
  std::uint16_t TotalColumns = 0;     // sum of the cell widths of the line
  std::uint8_t FontMask = 0;
  bool AnyDouble = false;  // some character of the line is double struck
  bool Mixed = false;      // font bytes change along the line, or box drawing
  // The character being rendered.
  std::uint8_t CurrentCellWidth = 0;
  bool CurrentDouble = false;
  int CurrentPass = 1;  // 1..4
  // EmitColumns.
  bool GraphicsDataFlag = false;
  std::uint8_t ScaleMode = 1;  // 0 pairs merged, 1 once, 2 twice, 3 four times
  bool PairToggle = false;
  std::uint8_t PairAccumulator = 0;
  GlyphColumn WorkColumn{};
};
extern ComposerState Composer;

inline void ResetComposer() {
  Composer = ComposerState{};
}
