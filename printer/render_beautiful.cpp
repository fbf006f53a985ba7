// The beautiful font: 24 columns of 16 rows, always at 240 dots per inch,
// rows dealt out to two passes 1/216 inch apart.
#include <array>

#include "printer/composer_state.h"
#include "printer/emit_columns.h"
#include "printer/glyph_columns.h"
#include "printer/renderers.h"

namespace {

struct BeautifulCell {
  int width;
  std::uint8_t scale_mode;
  int first_column;
  int last_column;
  int gap_columns;
};

constexpr BeautifulCell kBeautifulCells[] = {
    {14, 0, 1, 24, 4},  // size 17: 28 bytes merged in pairs
    {20, 1, 3, 22, 0},  // size 12: the two outer columns on each side folded in
    {24, 1, 1, 24, 0},  // size 10
    {48, 2, 1, 24, 0},  // size 5
};

const BeautifulCell* FindCell(int width) {
  for (const BeautifulCell& cell : kBeautifulCells) {
    if (cell.width == width) return &cell;
  }
  return nullptr;
}

// The last five columns after the baseline shift, column i at i % 5.
class ColumnHistory {
 public:
  void Push(int column, const GlyphColumn& work) { columns_[column % 5] = work; }
  const GlyphColumn& At(int column) const { return columns_[column % 5]; }

 private:
  std::array<GlyphColumn, 5> columns_{};
};

GlyphColumn TableColumn(std::uint8_t code, int column, std::uint8_t font_mask, bool fast_step) {
  GlyphColumn work = BeautifulColumn(code, column);
  if (fast_step && (font_mask & kMaskFast) != 0) ShiftColumn(code, work, 2, 0);
  // Row 14, the baseline, onto the 24-row fonts' row 19.
  if ((font_mask & kMaskTallFont) != 0) ShiftColumn(code, work, 2, 5);
  return work;
}

}  // namespace

void RenderBeautiful(const CellLayout& layout) {
  const std::uint8_t code = layout.code;
  const int pass = layout.pass;
  ComposerState& st = Composer;
  const int width = layout.width;
  const BeautifulCell* cell = layout.density == 'Z' ? FindCell(width) : nullptr;
  if (cell == nullptr) {
    SendBlankCell(width);
    return;
  }
  st.ScaleMode = cell->scale_mode;
  const bool narrow = width == 14;
  const bool folded = width == 20;
  // Without a 24-row font only rows 16 and 17 (box strokes) go below pin 8.
  const std::uint8_t third_mask = BesideTallFont(layout.font_mask) ? 0xFF : 0xC0;
  ColumnHistory history;
  std::uint8_t last_sent = 0;
  for (int i = 1; i <= 24; ++i) {
    st.WorkColumn = TableColumn(code, i, layout.font_mask, true);
    history.Push(i, st.WorkColumn);
    if (i < cell->first_column || i > cell->last_column) continue;
    GlyphColumn& work = st.WorkColumn;
    if (folded && i == 3) work |= history.At(1) | history.At(2);
    if (folded && i == 22) {
      work |= TableColumn(code, 23, layout.font_mask, false) |
              TableColumn(code, 24, layout.font_mask, false);
    }
    if (layout.double_strike && i > 2) {
      work |= history.At(i - 2) | history.At(i - 1);
      if (narrow && i > 4) work |= history.At(i - 4) | history.At(i - 3);
    }
    last_sent = PassByte(work, pass, third_mask);
    EmitColumn(last_sent);
  }
  // Gap columns: box strokes run on; a double-struck glyph repeats its
  // columns 20 to 22, then one blank column.
  const std::uint8_t gap_third_mask = BesideTallFont(layout.font_mask) ? 0xFF : 0x0C;
  for (int g = 1; g <= cell->gap_columns; ++g) {
    std::uint8_t b = 0;
    if (IsBoxDrawing(code)) {
      b = last_sent;
    } else if (layout.double_strike && g <= 3) {
      b = PassByte(history.At(19 + g), pass, gap_third_mask);
    }
    EmitColumn(b);
  }
}
