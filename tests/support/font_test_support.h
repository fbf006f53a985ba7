// Access to the glyph block by table and code for the font tests.
#pragma once

#include <algorithm>
#include <vector>

#include "printer/fonts/font_tables.h"
#include "tools/glyph_art.h"

namespace fonttest {

inline const fontart::TableShape* const kAllTables[] = {
    &fontart::kFast, &fontart::kHandwritten, &fontart::kHandwrittenBold, &fontart::kBeautiful,
    &fontart::kTypewriter};

inline const std::uint8_t* Record(const fontart::TableShape& t, int code) {
  return FontTables().data() + t.offset + static_cast<std::size_t>(code) * t.record_bytes;
}

inline fontart::Glyph GlyphOf(const fontart::TableShape& t, int code) {
  return fontart::UnpackGlyph(t, Record(t, code));
}

// Dot of the printed glyph: column counted from 1 over the glyph's own columns.
inline bool Dot(const fontart::TableShape& t, const fontart::Glyph& g, int row, int column) {
  return g.At(row, t.lead_columns + column - 1);
}

inline bool HasNeighbours(const fontart::TableShape& t, const fontart::Glyph& g) {
  for (int r = 0; r < t.rows; ++r)
    for (int c = 1; c < t.glyph_columns; ++c)
      if (Dot(t, g, r, c) && Dot(t, g, r, c + 1)) return true;
  return false;
}

// Rows holding a dot of the printed glyph, top and bottom; -1 when blank.
inline std::pair<int, int> InkRows(const fontart::TableShape& t, const fontart::Glyph& g) {
  int top = -1, bottom = -1;
  for (int r = 0; r < t.rows; ++r)
    for (int c = 1; c <= t.glyph_columns; ++c)
      if (Dot(t, g, r, c)) {
        if (top < 0) top = r;
        bottom = r;
      }
  return {top, bottom};
}

}  // namespace fonttest
