// The handwritten fonts: 24 columns of 24 rows, rows dealt out to four
// passes; the bold table stands in for double strike where it suffices.
#include "printer/composer_state.h"
#include "printer/emit_columns.h"
#include "printer/glyph_columns.h"
#include "printer/renderers.h"

namespace {

enum class Table { kBoldIfDouble, kNormal, kBold };

struct HandwrittenCell {
  std::uint8_t density;
  int width;
  Table table;
  std::uint8_t scale_mode;
  int gap_columns;
  bool folded;      // columns 1, 2, 23, 24 left out (2 merged into 3)
  int double_back;  // double strike ORs the pass byte this many columns back; 0 none
};

constexpr HandwrittenCell kHandwrittenCells[] = {
    {'Z', 14, Table::kBoldIfDouble, 0, 4, false, 2},  // size 17
    {'Z', 20, Table::kNormal, 1, 0, true, 2},         // size 12
    {'Z', 24, Table::kBoldIfDouble, 1, 0, false, 0},  // size 10
    {'Z', 48, Table::kBold, 2, 0, false, 1},          // size 5
    {'L', 24, Table::kBoldIfDouble, 1, 0, false, 1},  // size 5
};

const HandwrittenCell* FindCell(std::uint8_t density, int width) {
  for (const HandwrittenCell& cell : kHandwrittenCells) {
    if (cell.density == density && cell.width == width) return &cell;
  }
  return nullptr;
}

}  // namespace

void RenderHandwritten(const CellLayout& layout) {
  const std::uint8_t code = layout.code;
  const int pass = layout.pass;
  ComposerState& st = Composer;
  const int width = layout.width;
  const HandwrittenCell* cell = FindCell(layout.density, width);
  if (cell == nullptr) {
    SendBlankCell(width);
    return;
  }
  st.ScaleMode = cell->scale_mode;
  const bool bold =
      cell->table == Table::kBold || (cell->table == Table::kBoldIfDouble && layout.double_strike);
  const int double_back = layout.double_strike ? cell->double_back : 0;
  GlyphColumn carried{};
  std::uint8_t raw_one_back = 0;
  std::uint8_t raw_two_back = 0;
  std::uint8_t last_sent = 0;
  for (int i = 1; i <= 24; ++i) {
    const GlyphColumn column = HandwrittenColumn(bold, code, i);
    if (cell->folded && (i <= 2 || i >= 23)) {
      carried = column;
      continue;
    }
    st.WorkColumn = column | carried;
    carried = {};
    const std::uint8_t raw = PassByte(st.WorkColumn, pass);
    std::uint8_t b = raw;
    if (double_back == 1) b |= raw_one_back;
    if (double_back == 2) b |= raw_two_back;
    raw_two_back = raw_one_back;
    raw_one_back = raw;
    EmitColumn(b);
    last_sent = b;
  }
  // Gap columns: box strokes run on; a double-struck glyph repeats its last
  // column once, the rest are blank.
  for (int g = 1; g <= cell->gap_columns; ++g) {
    std::uint8_t b = 0;
    if (IsBoxDrawing(code)) {
      b = last_sent;
    } else if (layout.double_strike && g == 1) {
      b = PassByte(HandwrittenColumn(bold, code, 24), pass);
    }
    EmitColumn(b);
  }
}
