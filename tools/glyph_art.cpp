/*
 * Converts glyph tables between three forms: text art, dot grids and packed column bytes. Parsing
 * checks each heading against the same name function that the writer uses, so written art can be
 * read back, while packing and unpacking share one bit layout. BlankGlyph sizes the grids that the
 * parser, the unpacker and the drawing tools fill in, and the other functions index dots without
 * checking that size. The bold table is computed from a finished normal one.
 */
#include "tools/glyph_art.h"

#include <charconv>
#include <cstdint>

#include "codepage/cp866_table.h"
#include "codepage/utf8.h"

namespace fontart {

Glyph BlankGlyph(const TableShape& shape) {
  Glyph g;
  g.dots.assign(shape.rows, std::vector<bool>(shape.Columns(), false));
  return g;
}

char32_t CodeToUnicode(int code) {
  if (code == 0) return 0;  // NUL, which the screen shows as a blank
  return codepage::Cp866Character(static_cast<std::uint8_t>(code));
}

std::string HeadingName(int code) {
  if (code == 0) return "NUL";
  if (code == 32) return "SP";
  if (code == 255) return "NBSP";
  std::string s;
  codepage::AppendUtf8(s, CodeToUnicode(code));
  return s;
}

// Reads line by line, with code and row as the only state: a heading closes the previous glyph and
// opens the next, and art lines fill it. On failure the table already holds the new shape and the
// glyphs read so far.
bool ParseArt(std::string_view text, std::string_view file, const TableShape& shape, Table& table,
              std::string& error) {
  table.shape = shape;
  int line_no = 0;
  int code = -1;  // glyph being read
  int row = 0;
  auto fail = [&](const std::string& message) {
    error = std::string(file) + ":" + std::to_string(line_no) + ": " + message;
    return false;
  };
  // Expected art line: lead slot, '|', glyph columns, '|', trailing slot.
  std::size_t line_length = shape.Columns() + shape.lead_columns + shape.trail_columns;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Skipped lines don't count as rows, so comments and blanks may also stand inside a glyph.
    if (line.empty() || line[0] == ';') {
      if (end == text.size()) break;
      continue;
    }
    // The space tells a heading from an art row that starts with a dot, since art holds no spaces.
    if (line.size() >= 2 && line[0] == '#' && line[1] == ' ') {
      if (code >= 0 && row != shape.rows) {
        return fail("glyph " + std::to_string(code) + " has " + std::to_string(row) +
                    " rows, expected " + std::to_string(shape.rows));
      }
      std::string_view rest = line.substr(2);
      int value = -1;
      auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
      if (ec != std::errc() || ptr == rest.data()) return fail("heading without a code");
      // Codes start at 0 and rise by one, so a gap, a repeat or a swap is caught at its heading.
      if (value != code + 1) {
        return fail("expected code " + std::to_string(code + 1) + ", found " +
                    std::to_string(value));
      }
      std::string_view name(ptr, rest.data() + rest.size() - ptr);
      std::string expected = " " + HeadingName(value);
      if (name != expected) {
        return fail("code " + std::to_string(value) + " is headed '" + std::string(name) +
                    "', expected '" + expected.substr(1) + "'");
      }
      code = value;
      row = 0;
      table.glyphs[code] = BlankGlyph(shape);
      if (end == text.size()) break;
      continue;
    }
    if (code < 0) return fail("art before the first heading");
    if (row >= shape.rows) {
      return fail("glyph " + std::to_string(code) + " has more than " + std::to_string(shape.rows) +
                  " rows");
    }
    if (line.size() != line_length) {
      return fail("row of " + std::to_string(line.size()) + " characters, expected " +
                  std::to_string(line_length));
    }
    int column = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
      char ch = line[i];
      // In a 13-character fast line the bar is at index 11. It doesn't advance column, so the
      // character at index 12 lands in dot column 11.
      bool separator_here =
          (shape.lead_columns == 1 && i == 1) || (shape.trail_columns == 1 && i == line.size() - 2);
      if (separator_here) {
        if (ch != '|') return fail("expected '|' at position " + std::to_string(i + 1));
        continue;
      }
      if (ch != '#' && ch != '.') {
        return fail(std::string("unknown character '") + ch + "' at position " +
                    std::to_string(i + 1));
      }
      table.glyphs[code].dots[row][column++] = (ch == '#');
    }
    ++row;
    if (end == text.size()) break;
  }
  // No heading follows the last glyph, so its row count is checked here.
  if (code >= 0 && row != shape.rows) {
    return fail("glyph " + std::to_string(code) + " has " + std::to_string(row) +
                " rows, expected " + std::to_string(shape.rows));
  }
  if (code != kCodes - 1) {
    return fail("codes " + std::to_string(code + 1) + " to 255 are missing");
  }
  return true;
}

std::string WriteArt(const Table& table, std::string_view comment) {
  const TableShape& shape = table.shape;
  std::string out;
  std::size_t pos = 0;
  while (pos < comment.size()) {
    std::size_t end = comment.find('\n', pos);
    if (end == std::string_view::npos) end = comment.size();
    out += "; ";
    out += comment.substr(pos, end - pos);
    out += '\n';
    pos = end + 1;
  }
  for (int code = 0; code < kCodes; ++code) {
    out += "\n# " + std::to_string(code) + " " + HeadingName(code) + "\n";
    const Glyph& g = table.glyphs[code];
    for (int r = 0; r < shape.rows; ++r) {
      for (int c = 0; c < shape.Columns(); ++c) {
        if (shape.lead_columns == 1 && c == 1) out += '|';
        if (shape.trail_columns == 1 && c == shape.Columns() - 1) out += '|';
        out += g.At(r, c) ? '#' : '.';
      }
      out += '\n';
    }
  }
  return out;
}

// Bytes run column by column, top row in the highest bit. With 3 bytes per column, row 10 of
// column 2 is byte 2 * 3 + 1 = 7, mask 0x80 >> 2 = 0x20. The record needs Columns() *
// BytesPerColumn() bytes.
void PackGlyph(const TableShape& shape, const Glyph& glyph, std::uint8_t* record) {
  int bpc = shape.BytesPerColumn();
  for (int c = 0; c < shape.Columns(); ++c) {
    for (int b = 0; b < bpc; ++b) {
      std::uint8_t byte = 0;
      for (int bit = 0; bit < 8; ++bit) {
        int r = b * 8 + bit;
        if (r < shape.rows && glyph.At(r, c)) byte |= static_cast<std::uint8_t>(0x80 >> bit);
      }
      record[c * bpc + b] = byte;
    }
  }
}

Glyph UnpackGlyph(const TableShape& shape, const std::uint8_t* record) {
  Glyph g = BlankGlyph(shape);
  int bpc = shape.BytesPerColumn();
  for (int c = 0; c < shape.Columns(); ++c) {
    for (int r = 0; r < shape.rows; ++r) {
      g.dots[r][c] = (record[c * bpc + r / 8] & (0x80 >> (r % 8))) != 0;
    }
  }
  return g;
}

Table DeriveBold(const Table& normal) {
  Table bold = normal;
  bold.shape = kHandwrittenBold;
  const TableShape& shape = normal.shape;
  int first = shape.lead_columns;
  int last = shape.lead_columns + shape.glyph_columns - 1;
  for (int code = 0; code < kCodes; ++code) {
    if (code >= 176 && code <= 223) continue;
    const Glyph& src = normal.glyphs[code];
    Glyph& dst = bold.glyphs[code];
    // Tests against dst, so dots added earlier in the row count as neighbours too. The reference
    // slot lies outside first..last and is ignored.
    auto free_at = [&](int r, int c) {
      return !(c - 1 >= first && dst.dots[r][c - 1]) && !(c + 1 <= last && dst.dots[r][c + 1]);
    };
    for (int r = 0; r < shape.rows; ++r) {
      for (int c = first; c <= last; ++c) {
        // Reading src keeps added dots from spreading: a lone dot in column 5 adds column 7, but
        // not 9. With dots in 5 and 8, column 7 stays empty because 8 is next to it.
        if (!src.At(r, c)) continue;
        if (c + 2 <= last && !dst.dots[r][c + 2] && free_at(r, c + 2)) dst.dots[r][c + 2] = true;
      }
    }
  }
  return bold;
}

}  // namespace fontart
