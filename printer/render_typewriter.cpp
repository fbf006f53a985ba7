// The typewriter font: 9 columns of 24 rows, rows dealt out to four passes.
#include "printer/composer_state.h"
#include "printer/emit_columns.h"
#include "printer/glyph_columns.h"
#include "printer/renderers.h"

namespace {

struct TypewriterCell {
  std::uint8_t density;
  int width;
  std::uint8_t scale_mode;
  int gap_columns;
};

constexpr TypewriterCell kTypewriterCells[] = {
    {'Z', 14, 1, 5},  // size 17
    {'Z', 20, 2, 1},  // size 12
    {'Z', 24, 2, 3},  // size 10
    {'Z', 48, 3, 3},  // size 5
    {'L', 10, 1, 1},  // size 12
    {'L', 12, 1, 3},  // size 10
    {'L', 24, 2, 3},  // size 5
};

const TypewriterCell* FindCell(std::uint8_t density, int width) {
  for (const TypewriterCell& cell : kTypewriterCells) {
    if (cell.density == density && cell.width == width) return &cell;
  }
  return nullptr;
}

}  // namespace

void RenderTypewriter(const CellLayout& layout) {
  const std::uint8_t code = layout.code;
  const int pass = layout.pass;
  ComposerState& st = Composer;
  const int width = layout.width;
  const TypewriterCell* cell = FindCell(layout.density, width);
  if (cell == nullptr) {
    SendBlankCell(width);
    return;
  }
  st.ScaleMode = cell->scale_mode;
  const bool size17 = layout.density == 'Z' && width == 14;
  std::uint8_t last_sent = 0;
  for (int i = 1; i <= 9; ++i) {
    st.WorkColumn = TypewriterColumn(code, i);
    if (layout.double_strike) {
      if (i > 1) st.WorkColumn |= TypewriterColumn(code, i - 1);
      if (size17 && i > 2) st.WorkColumn |= TypewriterColumn(code, i - 2);
    }
    last_sent = PassByte(st.WorkColumn, pass);
    EmitColumn(last_sent);
  }
  // Gap columns: box strokes run on; a double-struck glyph repeats its last
  // column (at size 17 its last two), the rest are blank.
  for (int g = 1; g <= cell->gap_columns; ++g) {
    std::uint8_t b = 0;
    if (IsBoxDrawing(code)) {
      b = last_sent;
    } else if (layout.double_strike) {
      if (size17 && g <= 2) {
        b = PassByte(TypewriterColumn(code, 7 + g), pass);
      } else if (!size17 && g == 1) {
        b = PassByte(TypewriterColumn(code, 9), pass);
      }
    }
    EmitColumn(b);
  }
}
