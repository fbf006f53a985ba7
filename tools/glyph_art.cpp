#include "tools/glyph_art.h"

#include <charconv>

namespace fontart {
namespace {

// Code page 866, codes 128..255.
constexpr char32_t kHigh[128] = {
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B,
    0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B,
    0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};

// The PC's pictographs of codes 0..31.
constexpr char32_t kLow[32] = {0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                               0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                               0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                               0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

}  // namespace

Glyph BlankGlyph(const TableShape& shape) {
  Glyph g;
  g.dots.assign(shape.rows, std::vector<bool>(shape.Columns(), false));
  return g;
}

char32_t CodeToUnicode(int code) {
  if (code < 32) return kLow[code];
  if (code == 127) return 0x2302;
  if (code < 128) return static_cast<char32_t>(code);
  return kHigh[code - 128];
}

std::string HeadingName(int code) {
  if (code == 0) return "NUL";
  if (code == 32) return "SP";
  if (code == 255) return "NBSP";
  std::string s;
  AppendUtf8(s, CodeToUnicode(code));
  return s;
}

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
    if (line.empty() || line[0] == ';') {
      if (end == text.size()) break;
      continue;
    }
    if (line.size() >= 2 && line[0] == '#' && line[1] == ' ') {
      if (code >= 0 && row != shape.rows) {
        return fail("glyph " + std::to_string(code) + " has " + std::to_string(row) +
                    " rows, expected " + std::to_string(shape.rows));
      }
      std::string_view rest = line.substr(2);
      int value = -1;
      auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
      if (ec != std::errc() || ptr == rest.data()) return fail("heading without a code");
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
    auto free_at = [&](int r, int c) {
      return !(c - 1 >= first && dst.dots[r][c - 1]) && !(c + 1 <= last && dst.dots[r][c + 1]);
    };
    for (int r = 0; r < shape.rows; ++r) {
      for (int c = first; c <= last; ++c) {
        if (!src.At(r, c)) continue;
        if (c + 2 <= last && !dst.dots[r][c + 2] && free_at(r, c + 2)) dst.dots[r][c + 2] = true;
      }
    }
  }
  return bold;
}

}  // namespace fontart
