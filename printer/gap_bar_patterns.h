// The bar columns that continue vertical box strokes through the gap between
// printed lines: one pattern per bar (single, double) x font (handwritten,
// typewriter, beautiful, fast) x cell (7, 10, 12, 24 columns at "L"; 14, 20,
// 24, 48 at "Z"). A pattern is as many bytes as its cell is wide, each 0 or
// 255; the 255 columns stand under the glyphs' vertical strokes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "printer/font_byte.h"

struct GapBarPattern {
  int width;
  std::array<std::uint8_t, 48> columns;  // the first `width` are used
};

inline constexpr int kGapBarFonts = 4;  // handwritten, typewriter, beautiful, fast
inline constexpr int kGapBarCells = 8;  // L 7 10 12 24, Z 14 20 24 48

namespace gap_bar_detail {

struct ColumnRun {
  int first;  // 1-based, 0 = none
  int last;
};
struct BarColumns {
  ColumnRun runs[2];
};

inline constexpr int kCellWidths[kGapBarCells] = {7, 10, 12, 24, 14, 20, 24, 48};

// [bar][font][cell]: the runs of columns that are 255. The handwritten cell
// of 24 columns at "L" (size 5, every glyph column sent once) has its bars
// under the glyph columns themselves, 12 for "│" and 8 and 16 for "║", as the
// other handwritten cells have them under the same strokes.
// clang-format off
inline constexpr BarColumns kBarColumns[2][kGapBarFonts][kGapBarCells] = {
  {  // single bar
    //  L 7        L 10        L 12        L 24          Z 14        Z 20          Z 24          Z 48
    {{{{3, 3}}}, {{{5, 5}}}, {{{5, 5}}}, {{{12, 12}}}, {{{7, 7}}}, {{{10, 10}}}, {{{12, 12}}}, {{{23, 24}}}},  // handwritten
    {{{{3, 3}}}, {{{5, 5}}}, {{{5, 5}}}, {{{9, 10}}},  {{{5, 5}}}, {{{9, 9}}},   {{{9, 9}}},   {{{17, 20}}}},  // typewriter
    {{{{3, 3}}}, {{{6, 6}}}, {{{7, 7}}}, {{{12, 12}}}, {{{7, 7}}}, {{{10, 10}}}, {{{12, 12}}}, {{{23, 24}}}},  // beautiful
    {{{{4, 4}}}, {{{5, 5}}}, {{{6, 7}}}, {{{11, 14}}}, {{{6, 6}}}, {{{10, 10}}}, {{{11, 14}}}, {{{21, 27}}}},  // fast
  },
  {  // double bar
    {{{{2, 2}, {4, 4}}}, {{{3, 3}, {7, 7}}}, {{{3, 3}, {7, 7}}}, {{{8, 8}, {16, 16}}},      // handwritten, L
     {{{5, 5}, {9, 9}}}, {{{7, 7}, {14, 14}}}, {{{8, 8}, {16, 16}}}, {{{15, 16}, {31, 32}}}},  // Z
    {{{{2, 2}, {4, 4}}}, {{{3, 3}, {7, 7}}}, {{{3, 3}, {7, 7}}}, {{{5, 6}, {13, 14}}},      // typewriter, L
     {{{3, 3}, {7, 7}}}, {{{5, 5}, {13, 13}}}, {{{5, 5}, {13, 13}}}, {{{9, 12}, {25, 28}}}},   // Z
    {{{{2, 2}, {4, 4}}}, {{{4, 4}, {8, 8}}}, {{{5, 5}, {9, 9}}}, {{{9, 9}, {16, 16}}},      // beautiful, L
     {{{5, 5}, {9, 9}}}, {{{7, 7}, {14, 14}}}, {{{9, 9}, {16, 16}}}, {{{17, 18}, {31, 32}}}},  // Z
    {{{{3, 5}}},         {{{3, 3}, {7, 7}}}, {{{5, 6}, {8, 9}}}, {{{9, 12}, {15, 18}}},     // fast, L
     {{{5, 5}, {8, 8}}}, {{{8, 8}, {13, 13}}}, {{{9, 12}, {15, 18}}}, {{{17, 23}, {29, 35}}}},  // Z
  },
};
// clang-format on

constexpr std::array<GapBarPattern, 64> BuildPatterns() {
  std::array<GapBarPattern, 64> patterns{};
  for (int bar = 0; bar < 2; ++bar) {
    for (int font = 0; font < kGapBarFonts; ++font) {
      for (int cell = 0; cell < kGapBarCells; ++cell) {
        GapBarPattern& pattern = patterns[(bar * kGapBarFonts + font) * kGapBarCells + cell];
        pattern.width = kCellWidths[cell];
        for (const ColumnRun& run : kBarColumns[bar][font][cell].runs) {
          for (int k = run.first; k >= 1 && k <= run.last; ++k) pattern.columns[k - 1] = 255;
        }
      }
    }
  }
  return patterns;
}

}  // namespace gap_bar_detail

// Index (bar * 4 + font) * 8 + cell, bar 0 single and 1 double.
inline constexpr std::array<GapBarPattern, 64> GapBarPatterns = gap_bar_detail::BuildPatterns();

// The pattern of a bar (false single, true double) for a character's font in
// a cell of the given density and width; nullptr when there is none (a font
// byte without a single font bit, or a width the density does not have).
const GapBarPattern* FindGapBarPattern(bool double_bar, FontByte font_byte,
                                       std::uint8_t density_command, int width);
