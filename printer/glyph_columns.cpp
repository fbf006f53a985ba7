#include "printer/glyph_columns.h"

namespace {

// For every byte, its bits 7, 5, 3, 1 (the even rows) and its bits 6, 4, 2, 0
// (the odd rows) packed into a nibble, upper row first.
struct RowNibbles {
  std::uint8_t even[256];
  std::uint8_t odd[256];
};

constexpr RowNibbles MakeRowNibbles() {
  RowNibbles nibbles{};
  for (int x = 0; x < 256; ++x) {
    for (int k = 0; k < 4; ++k) {
      nibbles.even[x] |= static_cast<std::uint8_t>(((x >> (7 - 2 * k)) & 1) << (3 - k));
      nibbles.odd[x] |= static_cast<std::uint8_t>(((x >> (6 - 2 * k)) & 1) << (3 - k));
    }
  }
  return nibbles;
}

constexpr RowNibbles kRowNibbles = MakeRowNibbles();

}  // namespace

RowSplit SplitRows(std::uint8_t x, std::uint8_t y) {
  return {static_cast<std::uint8_t>(kRowNibbles.even[x] << 4 | kRowNibbles.even[y]),
          static_cast<std::uint8_t>(kRowNibbles.odd[x] << 4 | kRowNibbles.odd[y])};
}

namespace {

// Rows first..23 of a 24-row column as bits of a 24-bit number (row 0 is
// bit 23).
std::uint32_t RowsFrom(int first) {
  if (first > 23) return 0;
  return (1u << (24 - first)) - 1;
}

}  // namespace

void ShiftColumn(std::uint8_t code, GlyphColumn& work, int kind, int shift) {
  const GlyphColumn original = work;
  std::uint32_t rows = (std::uint32_t{work[0]} << 16) | (std::uint32_t{work[1]} << 8) | work[2];
  rows >>= shift;
  if (IsBoxDrawing(code)) {
    if ((original[0] & 0xC0) != 0) rows |= RowsFrom(0) & ~RowsFrom(shift);
    if (kind == 1 && (original[0] & 0x03) != 0) rows |= RowsFrom(8 + shift);
    if (kind == 2 && (original[1] & 0x03) != 0) rows |= RowsFrom(16 + shift);
  }
  work = {static_cast<std::uint8_t>(rows >> 16), static_cast<std::uint8_t>(rows >> 8),
          static_cast<std::uint8_t>(rows)};
}

std::uint8_t PassByte(const GlyphColumn& work, int pass, std::uint8_t third_byte_mask) {
  if (pass <= 2) {
    const RowSplit split = SplitRows(work[0], work[1]);
    return pass == 1 ? split.even : split.odd;
  }
  const RowSplit split = SplitRows(0, static_cast<std::uint8_t>(work[2] & third_byte_mask));
  return pass == 3 ? split.even : split.odd;
}
