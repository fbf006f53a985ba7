// Text art of the printer fonts: the readable source of the glyph block.
//
// One file per table, every code 0..255 in order. A glyph starts with a
// heading "# <code> <character>" and is followed by one line per row, top row
// first; a line holds the columns left to right, '#' a dot and '.' none. In the
// 24-row tables the reference slot comes first, set off by '|'; in the fast
// font the unprinted twelfth byte comes last, set off by '|'. Lines that begin
// with ';' are comments; blank lines are ignored.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fontart {

inline constexpr int kCodes = 256;

// The geometry of one table in the glyph block.
struct TableShape {
  std::string_view name;  // "FastFont", ...
  std::size_t offset;     // byte offset in the block
  int record_bytes;       // bytes per glyph record
  int rows;               // 8, 16 or 24
  int lead_columns;       // reference slot before the glyph (0 or 1)
  int glyph_columns;      // printed columns
  int trail_columns;      // unprinted byte after the glyph (0 or 1)
  int BytesPerColumn() const { return (rows + 7) / 8; }
  int Columns() const { return lead_columns + glyph_columns + trail_columns; }
};

inline constexpr TableShape kFast{"FastFont", 0, 12, 8, 0, 11, 1};
inline constexpr TableShape kHandwritten{"HandwrittenFont", 3072, 75, 24, 1, 24, 0};
inline constexpr TableShape kHandwrittenBold{"HandwrittenBoldFont", 22272, 75, 24, 1, 24, 0};
inline constexpr TableShape kBeautiful{"BeautifulFont", 41472, 48, 16, 0, 24, 0};
inline constexpr TableShape kTypewriter{"TypewriterFont", 53760, 30, 24, 1, 9, 0};
inline constexpr std::size_t kBlockSize = 61440;

// A glyph as dots: dots[row][column], columns counted over the whole record
// (reference slot and trailing byte included).
struct Glyph {
  std::vector<std::vector<bool>> dots;
  bool At(int row, int column) const { return dots[row][column]; }
};

struct Table {
  TableShape shape;
  std::array<Glyph, kCodes> glyphs;
};

Glyph BlankGlyph(const TableShape& shape);

// The Unicode character a PC shows for a code page 866 code (pictographs for
// 1..31 and 127); 0 for code 0.
char32_t CodeToUnicode(int code);

// The character field of a glyph heading: the character in UTF-8, or a name
// for the codes that show nothing (NUL, SP, NBSP).
std::string HeadingName(int code);

// Parses a table's text art. On failure returns false and sets error to
// "file:line: message".
bool ParseArt(std::string_view text, std::string_view file, const TableShape& shape, Table& table,
              std::string& error);

// Writes a table as text art, with an explanatory comment block first.
std::string WriteArt(const Table& table, std::string_view comment);

// Packs a glyph into its record bytes, and back.
void PackGlyph(const TableShape& shape, const Glyph& glyph, std::uint8_t* record);
Glyph UnpackGlyph(const TableShape& shape, const std::uint8_t* record);

// The bold handwritten table, derived from the normal one: every stroke gets a
// second line of dots two columns to its right, wherever that adds
// no dot next to another in its row. Shading, blocks and box drawing
// stay as they are, so that their strokes keep their columns.
Table DeriveBold(const Table& normal);

}  // namespace fontart
