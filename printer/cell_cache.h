// Rendered character cells, kept for reuse.
//
// A renderer's bytes for one cell depend only on the character, the pass,
// its font byte and the line's density and FontMask (see renderers.h), and
// the program's own fonts never change: a cell drawn once is copied from
// here after that. A sheet of 63 lines of 80 characters in four passes asks
// for some 20,000 cells but holds only a few hundred different ones.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "printer/font_byte.h"

// The bytes of one cell; the widest cell is 48 columns.
struct CachedCell {
  static constexpr std::size_t kMaxBytes = 48;
  std::uint8_t length = 0;
  bool filled = false;
  std::array<std::uint8_t, kMaxBytes> bytes{};
};

// The cells of every code for one font byte, pass, density and FontMask.
using CellTable = std::array<CachedCell, 256>;

struct CellCacheState {
  // By density ('L' 0, 'Z' 1), FontMask (0..7), pass (1..4) and font byte.
  std::array<std::unique_ptr<CellTable>, 2 * 8 * 4 * 256> Tables;
};
extern CellCacheState CellCache;

void ResetCellCache();

// Sends the cell of `code` for the pass as RenderCharacter would, with the
// composer's CurrentCellWidth and CurrentDouble already set for font_byte.
// Cells of the program's own fonts come from the cache; cells of another
// glyph block are always drawn afresh.
void SendCell(FontByte font_byte, std::uint8_t code, int pass);
