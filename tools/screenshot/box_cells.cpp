#include "tools/screenshot/box_cells.h"

#include "codepage/box_arms.h"

namespace screenshot {

namespace {

using Arms = codepage::BoxArms;

// The centre lines of the cell, and the offset of the two strokes of a
// double line from them.
constexpr int kMidX = 4;
constexpr int kMidY = 8;
constexpr int kGap = 1;
constexpr int kRight = kCellUnitsWide - 1;
constexpr int kBottom = kCellUnitsHigh - 1;

bool Between(int value, int from, int to) {
  return value >= from && value <= to;
}

// A horizontal stroke on row `row` from column `from` to `to`, inclusive.
bool OnRow(int x, int y, int row, int from, int to) {
  return y == row && Between(x, from, to);
}
// A vertical stroke on column `column` from row `from` to `to`, inclusive.
bool OnColumn(int x, int y, int column, int from, int to) {
  return x == column && Between(y, from, to);
}

bool LineInk(const Arms& arms, int x, int y) {
  const bool mixed = (arms.up == 1 || arms.down == 1 || arms.left == 1 || arms.right == 1) &&
                     (arms.up == 2 || arms.down == 2 || arms.left == 2 || arms.right == 2);
  const bool vertical_through = arms.up != 0 && arms.down != 0;
  const bool horizontal_through = arms.left != 0 && arms.right != 0;
  bool ink = false;

  if (!mixed) {
    if (arms.up == 1) ink |= OnColumn(x, y, kMidX, 0, kMidY);
    if (arms.down == 1) ink |= OnColumn(x, y, kMidX, kMidY, kBottom);
    if (arms.left == 1) ink |= OnRow(x, y, kMidY, 0, kMidX);
    if (arms.right == 1) ink |= OnRow(x, y, kMidY, kMidX, kRight);
    // Double lines: each stroke stops at the stroke it meets, so corners
    // nest and crossings leave their four inner corners open.
    const int top = kMidY - kGap, bottom = kMidY + kGap;
    const int west = kMidX - kGap, east = kMidX + kGap;
    if (arms.left == 2) {
      ink |= OnRow(x, y, top, 0, arms.up ? west : east);
      ink |= OnRow(x, y, bottom, 0, arms.down ? west : east);
    }
    if (arms.right == 2) {
      ink |= OnRow(x, y, top, arms.up ? east : west, kRight);
      ink |= OnRow(x, y, bottom, arms.down ? east : west, kRight);
    }
    if (arms.up == 2) {
      ink |= OnColumn(x, y, west, 0, arms.left ? top : bottom);
      ink |= OnColumn(x, y, east, 0, arms.right ? top : bottom);
    }
    if (arms.down == 2) {
      ink |= OnColumn(x, y, west, arms.left ? bottom : top, kBottom);
      ink |= OnColumn(x, y, east, arms.right ? bottom : top, kBottom);
    }
    return ink;
  }

  // Single meets double: the double strokes run to the single line's centre;
  // the single line runs to the near double stroke where the double goes
  // straight through, else across to the far one.
  const int top = kMidY - kGap, bottom = kMidY + kGap;
  const int west = kMidX - kGap, east = kMidX + kGap;
  if (arms.up == 2) {
    ink |= OnColumn(x, y, west, 0, kMidY);
    ink |= OnColumn(x, y, east, 0, kMidY);
  }
  if (arms.down == 2) {
    ink |= OnColumn(x, y, west, kMidY, kBottom);
    ink |= OnColumn(x, y, east, kMidY, kBottom);
  }
  if (arms.left == 2) {
    ink |= OnRow(x, y, top, 0, kMidX);
    ink |= OnRow(x, y, bottom, 0, kMidX);
  }
  if (arms.right == 2) {
    ink |= OnRow(x, y, top, kMidX, kRight);
    ink |= OnRow(x, y, bottom, kMidX, kRight);
  }
  if (arms.up == 1) ink |= OnColumn(x, y, kMidX, 0, horizontal_through ? top : bottom);
  if (arms.down == 1) ink |= OnColumn(x, y, kMidX, horizontal_through ? bottom : top, kBottom);
  if (arms.left == 1) ink |= OnRow(x, y, kMidY, 0, vertical_through ? west : east);
  if (arms.right == 1) ink |= OnRow(x, y, kMidY, vertical_through ? east : west, kRight);
  return ink;
}

}  // namespace

bool IsRuledCode(std::uint8_t code) {
  return code >= 0xB0 && code <= 0xDF;
}

bool RuledInk(std::uint8_t code, int screen_x, int screen_y) {
  const int x = screen_x % kCellUnitsWide;
  const int y = screen_y % kCellUnitsHigh;
  const bool even_row = screen_y % 2 == 0;
  switch (code) {
    case 0xB0:  // ░ a quarter of the dots
      return screen_x % 4 == (even_row ? 1 : 3);
    case 0xB1:  // ▒ half
      return (screen_x + screen_y) % 2 == 0;
    case 0xB2:  // ▓ three quarters
      return screen_x % 4 != (even_row ? 1 : 3);
    case 0xDB:  // █
      return true;
    case 0xDC:  // ▄
      return y >= kCellUnitsHigh / 2;
    case 0xDD:  // ▌
      return x < kMidX;
    case 0xDE:  // ▐
      return x >= kMidX;
    case 0xDF:  // ▀
      return y < kCellUnitsHigh / 2;
    default:
      break;
  }
  if (codepage::IsBoxCode(code)) return LineInk(codepage::BoxArmsOf(code), x, y);
  return false;
}

}  // namespace screenshot
