// The fast font: 11 columns of 8 rows, printed on the upper eight pins.
#include "printer/composer_state.h"
#include "printer/emit_columns.h"
#include "printer/glyph_columns.h"
#include "printer/renderers.h"

namespace {

struct FastCell {
  std::uint8_t density;
  int width;
  std::uint8_t scale_mode;
  int gap_columns;
  bool or_left;  // each column ORed with its left neighbour (sizes 10 and 5)
  bool doubled;  // 8 of the 11 columns sent twice (size 12)
};

constexpr FastCell kFastCells[] = {
    {'Z', 14, 1, 3, false, false},  // size 17
    {'Z', 20, 1, 1, false, true},   // size 12
    {'Z', 24, 2, 1, true, false},   // size 10
    {'Z', 48, 3, 1, true, false},   // size 5
    {'L', 12, 1, 1, true, false},   // size 10
    {'L', 24, 2, 1, true, false},   // size 5
};

const FastCell* FindCell(std::uint8_t density, int width) {
  for (const FastCell& cell : kFastCells) {
    if (cell.density == density && cell.width == width) return &cell;
  }
  return nullptr;
}

// In a 20-column cell every column is sent twice except three, which differ
// between the even and the odd passes so that a double strike fills in.
bool SentOnce(int column, int pass) {
  if (pass == 1 || pass == 3) return column == 2 || column == 6 || column == 9;
  return column == 3 || column == 6 || column == 8;
}

}  // namespace

void RenderFast(const CellLayout& layout) {
  const std::uint8_t code = layout.code;
  const int pass = layout.pass;
  ComposerState& st = Composer;
  const int width = layout.width;
  const FastCell* cell = FindCell(layout.density, width);
  if (cell == nullptr || (!layout.double_strike && (pass == 2 || pass == 4))) {
    SendBlankCell(width);
    return;
  }
  st.ScaleMode = cell->scale_mode;
  std::uint8_t last_sent = 0;
  std::uint8_t previous = 0;
  for (int i = 1; i <= 11; ++i) {
    const std::uint8_t raw = FastColumn(code, i);
    std::uint8_t b = raw;
    if (cell->or_left && i > 1) b |= previous;
    previous = raw;
    // Baseline: row 6 onto the beautiful font's row 14 (one pin down), or
    // within 1/216 inch of the 24-row fonts' row 19 (three pins down).
    if ((layout.font_mask & kMaskFast) != 0 &&
        (layout.font_mask & (kMaskBeautiful | kMaskTallFont)) != 0) {
      const int shift = (layout.font_mask & kMaskTallFont) != 0 ? 3 : 1;
      st.WorkColumn = {b, 0, 0};
      ShiftColumn(code, st.WorkColumn, 1, shift);
      if (pass <= 2) {
        b = st.WorkColumn[0];
      } else {
        b = static_cast<std::uint8_t>(st.WorkColumn[1] >> 4);
        if (shift == 1) b &= 8;
      }
    }
    EmitColumn(b);
    if (cell->doubled && !SentOnce(i, pass)) EmitColumn(b);
    last_sent = b;
  }
  const std::uint8_t gap = IsBoxDrawing(code) ? last_sent : 0;
  for (int g = 0; g < cell->gap_columns; ++g) EmitColumn(gap);
}
