/*
 * Turns a character code and a column number into that column's bytes in the glyph tables. Each
 * font keeps records of fixed size, so the place is the table's offset, plus code times record
 * size, plus the column's place in the record. Callers must keep columns in range, since a column
 * beyond the record reads the next code's bytes.
 */
#include "printer/glyphs.h"

#include <cstddef>

#include "printer/printer_output.h"

namespace {

constexpr std::size_t kFastRecord = 12;
constexpr std::size_t kHandwrittenRecord = 75;
constexpr std::size_t kBeautifulRecord = 48;
constexpr std::size_t kTypewriterRecord = 30;

GlyphColumn ThreeByteSlot(std::size_t table_offset, std::size_t record, std::uint8_t code,
                          int slot) {
  const auto glyphs = GlyphTables();
  const std::size_t at = table_offset + code * record + static_cast<std::size_t>(slot) * 3;
  return {glyphs[at], glyphs[at + 1], glyphs[at + 2]};
}

}  // namespace

std::uint8_t FastColumn(std::uint8_t code, int column) {
  return GlyphTables()[kFastFontOffset + code * kFastRecord + static_cast<std::size_t>(column - 1)];
}

GlyphColumn BeautifulColumn(std::uint8_t code, int column) {
  const auto glyphs = GlyphTables();
  // Columns count from 1 and take two bytes: column 24 gives 2 * 24 - 2 = 46, the last pair of a
  // 48-byte record.
  const std::size_t at =
      kBeautifulFontOffset + code * kBeautifulRecord + static_cast<std::size_t>(2 * column - 2);
  return {glyphs[at], glyphs[at + 1], 0};
}

GlyphColumn TypewriterColumn(std::uint8_t code, int slot) {
  return ThreeByteSlot(kTypewriterFontOffset, kTypewriterRecord, code, slot);
}

GlyphColumn HandwrittenColumn(bool bold, std::uint8_t code, int slot) {
  return ThreeByteSlot(bold ? kHandwrittenBoldFontOffset : kHandwrittenFontOffset,
                       kHandwrittenRecord, code, slot);
}
