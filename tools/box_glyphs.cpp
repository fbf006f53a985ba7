/*
 * Draws the line, shade and block characters 176 to 223 as dots, to fit the cell of each type
 * style. DrawRuleGlyph picks one of three painters by code. Box characters are built from the arms
 * of the code and the stroke positions of the style, through a Canvas that remembers which dots
 * belong to vertical strokes. Shades and blocks are computed dot by dot. All of them skip the lead
 * columns at the left of the cell, which SetReferenceColumn may fill separately.
 */
#include "tools/box_glyphs.h"

#include <algorithm>
#include <cstdint>

#include "codepage/box_arms.h"

namespace fontart {
namespace {

using codepage::BoxArms;

// A code outside the box-drawing range draws as the last of them.
BoxArms ArmsOf(int code) {
  if (code < codepage::kFirstBoxCode || code > codepage::kLastBoxCode)
    code = codepage::kLastBoxCode;
  return codepage::BoxArmsOf(static_cast<std::uint8_t>(code));
}

// Draws strokes into a glyph it does not own; shape and glyph must outlive it. It does not clear
// the glyph first, so dots already there stay. Rows and columns are not checked against the cell.
class Canvas {
 public:
  Canvas(const TableShape& shape, Glyph& glyph, bool dotted)
      : shape_(shape), glyph_(glyph), dotted_(dotted) {
    last_column_ = shape.glyph_columns - 1;
    last_row_ = shape.rows - 1;
    vertical_.assign(shape.rows, std::vector<bool>(shape.glyph_columns, false));
  }
  int LastColumn() const { return last_column_; }
  int LastRow() const { return last_row_; }
  // Columns are 0-based glyph columns here.
  void Horizontal(int row, int c0, int c1) {
    for (int c = std::min(c0, c1); c <= std::max(c0, c1); ++c) {
      // Dotted strokes keep the parity of the last column, so they reach it.
      if (dotted_ && (last_column_ - c) % 2 != 0) continue;
      Set(row, c);
    }
  }
  // Vertical strokes are solid even in a dotted style, and they are recorded so that
  // SeparateStrokes can tell them from horizontal ones.
  void Vertical(int column, int r0, int r1) {
    for (int r = std::min(r0, r1); r <= std::max(r0, r1); ++r) {
      Set(r, column);
      vertical_[r][column] = true;
    }
  }
  // Clears the dots of horizontal strokes that stand next to a vertical one.
  void SeparateStrokes() {
    if (!dotted_) return;
    for (int r = 0; r <= last_row_; ++r) {
      for (int c = 0; c <= last_column_; ++c) {
        // Dots of a vertical stroke are never cleared, even where two verticals stand side by
        // side.
        if (vertical_[r][c]) continue;
        bool beside = (c > 0 && vertical_[r][c - 1]) || (c < last_column_ && vertical_[r][c + 1]);
        if (beside) glyph_.dots[r][c + shape_.lead_columns] = false;
      }
    }
  }
  void Set(int row, int column) { glyph_.dots[row][column + shape_.lead_columns] = true; }

 private:
  const TableShape& shape_;
  Glyph& glyph_;
  bool dotted_;
  int last_column_ = 0;
  int last_row_ = 0;
  std::vector<std::vector<bool>> vertical_;
};

// An arm is 0 for none, 2 for double and otherwise single. Single strokes are handled as doubles
// whose two lines coincide (va == vb or ha == hb), so the same code serves both.
void DrawBox(const TableShape& shape, int code, Glyph& glyph) {
  BoxMetrics m = BoxMetricsFor(shape);
  Canvas canvas(shape, glyph, m.dotted);
  BoxArms a = ArmsOf(code);
  const int top = 0, bottom = canvas.LastRow(), left = 0, right = canvas.LastColumn();
  bool vertical_double = a.up == 2 || a.down == 2;
  bool horizontal_double = a.left == 2 || a.right == 2;
  // The metrics count columns from 1 and rows from 0, so only the columns are reduced by one.
  int va = vertical_double ? m.double_columns[0] - 1 : m.single_column - 1;
  int vb = vertical_double ? m.double_columns[1] - 1 : m.single_column - 1;
  int ha = horizontal_double ? m.double_rows[0] : m.single_row;
  int hb = horizontal_double ? m.double_rows[1] : m.single_row;
  bool up = a.up != 0, down = a.down != 0, lft = a.left != 0, rgt = a.right != 0;
  int mid_row = m.single_row;
  int mid_column = m.single_column - 1;

  // The two vertical lines (one when single), upper and lower halves.
  if (!vertical_double) {
    bool through = lft && rgt;
    // Under a horizontal that runs through, the upper arm stops at the nearer line ha; at a corner
    // or side branch it goes on to the far line hb to close the joint.
    if (up) canvas.Vertical(va, top, !(lft || rgt) ? mid_row : (through ? ha : hb));
    if (down) canvas.Vertical(va, !(lft || rgt) ? mid_row : (through ? hb : ha), bottom);
    if (up && down) canvas.Vertical(va, top, bottom);
  } else {
    bool single_cross = !horizontal_double && lft && rgt;
    if (up) {
      // Each line of a double stroke ends at the nearer row on the side that has an arm and at the
      // farther row on the other. With up and right double, ha 5, hb 8, va 1 and vb 3, the outer
      // corner is at row 8, column 1 and the inner at row 5, column 3.
      canvas.Vertical(va, top, lft && !single_cross ? ha : (!down ? hb : mid_row));
      canvas.Vertical(vb, top, rgt && !single_cross ? ha : (!down ? hb : mid_row));
    }
    if (down) {
      canvas.Vertical(va, lft && !single_cross ? hb : (!up ? ha : mid_row), bottom);
      canvas.Vertical(vb, rgt && !single_cross ? hb : (!up ? ha : mid_row), bottom);
    }
    // A side without an arm has nothing to open towards, so its line runs from top to bottom
    // without a break.
    if (up && down && !single_cross) {
      if (!lft) canvas.Vertical(va, top, bottom);
      if (!rgt) canvas.Vertical(vb, top, bottom);
    }
  }
  // The two horizontal lines (one when single), left and right halves.
  bool single_through = !horizontal_double && vertical_double && lft && rgt;
  // A single line crossing a double vertical is drawn in one piece, not stopped at the two
  // verticals.
  if (single_through) {
    canvas.Horizontal(ha, left, right);
  } else {
    if (lft) {
      // The same rule as for the verticals, turned by 90 degrees: the line stops at va where an
      // arm leaves on that side and otherwise closes the corner at vb.
      canvas.Horizontal(ha, left, up ? va : (!rgt ? vb : mid_column));
      canvas.Horizontal(hb, left, down ? va : (!rgt ? vb : mid_column));
    }
    if (rgt) {
      canvas.Horizontal(ha, up ? vb : (!lft ? va : mid_column), right);
      canvas.Horizontal(hb, down ? vb : (!lft ? va : mid_column), right);
    }
    if (lft && rgt) {
      if (!up) canvas.Horizontal(ha, left, right);
      if (!down) canvas.Horizontal(hb, left, right);
    }
  }
  // Must come last: it needs every vertical stroke recorded and every horizontal dot set.
  canvas.SeparateStrokes();
}

void DrawShade(const TableShape& shape, int code, Glyph& glyph) {
  for (int r = 0; r < shape.rows; ++r) {
    for (int c = 0; c < shape.glyph_columns; ++c) {
      // Light sets every fourth dot, shifted by two on odd rows: columns 0, 4 and then 2, 6.
      // Medium is a checkerboard, and dark is light inverted.
      bool light = (r % 2 == 0) ? (c % 4 == 0) : (c % 4 == 2);
      bool medium = (r + c) % 2 == 0;
      bool on = code == 176 ? light : code == 177 ? medium : !light;
      glyph.dots[r][c + shape.lead_columns] = on;
    }
  }
}

void DrawBlock(const TableShape& shape, int code, Glyph& glyph) {
  int half_rows = shape.rows / 2;
  // Rounded up, so with 9 columns the left half is 0 to 4 and the right half 4 to 8, sharing the
  // middle one. Rows are rounded down and the two halves never overlap.
  int half_columns = (shape.glyph_columns + 1) / 2;
  for (int r = 0; r < shape.rows; ++r) {
    for (int c = 0; c < shape.glyph_columns; ++c) {
      bool on = code == 219   ? true
                : code == 220 ? r >= half_rows
                : code == 221 ? c < half_columns
                : code == 222 ? c >= shape.glyph_columns - half_columns
                              : r < half_rows;
      glyph.dots[r][c + shape.lead_columns] = on;
    }
  }
}

}  // namespace

// Styles are told apart by name; a shape with any other name gets the last set.
BoxMetrics BoxMetricsFor(const TableShape& shape) {
  if (shape.name == kFast.name) return {6, {5, 8}, 3, {2, 4}, true};
  if (shape.name == kBeautiful.name) return {12, {9, 16}, 7, {5, 9}, true};
  if (shape.name == kTypewriter.name) return {5, {3, 7}, 11, {9, 13}, false};
  return {12, {8, 16}, 11, {9, 13}, true};  // handwritten
}

// Returns false and leaves the glyph alone for a code outside the three ranges, so the caller can
// draw it another way.
bool DrawRuleGlyph(const TableShape& shape, int code, Glyph& glyph) {
  if (code >= 179 && code <= 218) {
    DrawBox(shape, code, glyph);
    return true;
  }
  if (code >= 176 && code <= 178) {
    DrawShade(shape, code, glyph);
    return true;
  }
  if (code >= 219 && code <= 223) {
    DrawBlock(shape, code, glyph);
    return true;
  }
  return false;
}

// Marks fixed rows in column 0, which the painters leave free when there is one lead column. Other
// shapes are left as they are; row 23 exists only because 24 rows are required.
void SetReferenceColumn(const TableShape& shape, Glyph& glyph) {
  if (shape.lead_columns != 1 || shape.rows != 24) return;
  for (int r : {6, 12, 15, 23}) glyph.dots[r][0] = true;
}

}  // namespace fontart
