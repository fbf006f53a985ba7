// Glyphs made by rule: box drawing, shading, blocks, blanks and guide marks.
#pragma once

#include "tools/glyph_art.h"

namespace fontart {

// Where a font's box-drawing strokes lie (glyph columns counted from 1, rows
// from 0) and whether its horizontal strokes are dotted on every other
// column, as needed where no dot may have a neighbour in its row.
struct BoxMetrics {
  int single_column;
  int double_columns[2];
  int single_row;
  int double_rows[2];
  bool dotted;
};

BoxMetrics BoxMetricsFor(const TableShape& shape);

// Draws a glyph that is made by rule (box drawing 179..218, shading 176..178,
// blocks 219..223). Returns false for any other code.
bool DrawRuleGlyph(const TableShape& shape, int code, Glyph& glyph);

// Sets the designer's guide marks in the reference slot of a 24-row glyph.
void SetReferenceColumn(const TableShape& shape, Glyph& glyph);

}  // namespace fontart
