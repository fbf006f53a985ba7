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

// [bar][font][cell]: the columns that are 255.
inline constexpr BarColumns kBarColumns[2][kGapBarFonts][kGapBarCells] = {
    {
        // single bar
        {{{{3, 3}}},
         {{{5, 5}}},
         {{{5, 5}}},
         {{{9, 10}}},  // handwritten, L
         {{{7, 7}}},
         {{{10, 10}}},
         {{{12, 12}}},
         {{{23, 24}}}},  // Z
        {{{{3, 3}}},
         {{{5, 5}}},
         {{{5, 5}}},
         {{{9, 10}}},  // typewriter
         {{{5, 5}}},
         {{{9, 9}}},
         {{{9, 9}}},
         {{{17, 20}}}},
        {{{{3, 3}}},
         {{{6, 6}}},
         {{{7, 7}}},
         {{{12, 12}}},  // beautiful
         {{{7, 7}}},
         {{{10, 10}}},
         {{{12, 12}}},
         {{{23, 24}}}},
        {{{{4, 4}}},
         {{{5, 5}}},
         {{{6, 7}}},
         {{{11, 14}}},  // fast
         {{{6, 6}}},
         {{{10, 10}}},
         {{{11, 14}}},
         {{{21, 27}}}},
    },
    {
        // double bar
        {{{{2, 2}, {4, 4}}},
         {{{3, 3}, {7, 7}}},
         {{{3, 3}, {7, 7}}},
         {{{5, 6}, {13, 14}}},
         {{{5, 5}, {9, 9}}},
         {{{7, 7}, {14, 14}}},
         {{{8, 8}, {16, 16}}},
         {{{15, 16}, {31, 32}}}},  // handwritten
        {{{{2, 2}, {4, 4}}},
         {{{3, 3}, {7, 7}}},
         {{{3, 3}, {7, 7}}},
         {{{5, 6}, {13, 14}}},
         {{{3, 3}, {7, 7}}},
         {{{5, 5}, {13, 13}}},
         {{{5, 5}, {13, 13}}},
         {{{9, 12}, {25, 28}}}},  // typewriter
        {{{{2, 2}, {4, 4}}},
         {{{4, 4}, {8, 8}}},
         {{{5, 5}, {9, 9}}},
         {{{9, 9}, {16, 16}}},
         {{{5, 5}, {9, 9}}},
         {{{7, 7}, {14, 14}}},
         {{{9, 9}, {16, 16}}},
         {{{17, 18}, {31, 32}}}},  // beautiful
        {{{{3, 5}}},
         {{{3, 3}, {7, 7}}},
         {{{5, 6}, {8, 9}}},
         {{{9, 12}, {15, 18}}},
         {{{5, 5}, {8, 8}}},
         {{{8, 8}, {13, 13}}},
         {{{9, 12}, {15, 18}}},
         {{{17, 23}, {29, 35}}}},  // fast
    },
};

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
