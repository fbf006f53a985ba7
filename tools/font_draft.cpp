// Draws first drafts of the printer fonts' text art.
//
// font_draft OUTDIR [fast] [handwritten] [beautiful] [typewriter]
//
// Box drawing, shading, blocks, blanks and the reference column are made by
// rule. Letters, digits and signs are drawn from fonts installed on the host:
// the fast font from the public-domain misc-fixed 6x10 bitmap font, the others
// from outline fonts through FreeType, fitted to each table's grid. A dot is
// 1/240 inch wide in the handwritten and beautiful fonts and 1/120 inch in the
// typewriter font; rows are about 1/144 inch apart. The drafts are then
// reviewed and mended by hand; the text art, not this tool, is the source.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tools/box_glyphs.h"
#include "tools/glyph_art.h"

namespace {

using fontart::Glyph;
using fontart::Table;
using fontart::TableShape;

FT_Library g_library;

struct Face {
  FT_Face face = nullptr;
  std::string path;
  double cap = 0.7, xheight = 0.5, descent = -0.2;  // in em
};

constexpr int kRasterEm = 600;  // pixels per em of the high-resolution raster

bool LoadChar(Face& f, char32_t ch) {
  FT_UInt index = FT_Get_Char_Index(f.face, ch);
  if (index == 0) return false;
  return FT_Load_Glyph(f.face, index, FT_LOAD_NO_HINTING | FT_LOAD_RENDER) == 0;
}

Face OpenFace(const std::string& path) {
  Face f;
  f.path = path;
  if (FT_New_Face(g_library, path.c_str(), 0, &f.face) != 0) {
    std::cerr << "cannot open " << path << "\n";
    std::exit(1);
  }
  if (FT_IS_SCALABLE(f.face)) {
    FT_Set_Pixel_Sizes(f.face, 0, kRasterEm);
    auto top = [&](char32_t ch, double fallback) {
      if (!LoadChar(f, ch)) return fallback;
      return f.face->glyph->metrics.horiBearingY / 64.0 / kRasterEm;
    };
    f.cap = top(U'H', 0.7);
    f.xheight = top(U'x', 0.5);
    if (LoadChar(f, U'p')) {
      const FT_Glyph_Metrics& m = f.face->glyph->metrics;
      f.descent = (m.horiBearingY - m.height) / 64.0 / kRasterEm;
    }
  }
  return f;
}

// The high-resolution coverage of the loaded glyph at a point in em units.
double Coverage(const FT_GlyphSlot slot, double x_em, double y_em) {
  const FT_Bitmap& bm = slot->bitmap;
  double px = x_em * kRasterEm - slot->bitmap_left;
  double py = slot->bitmap_top - y_em * kRasterEm;
  int i = static_cast<int>(std::floor(px));
  int j = static_cast<int>(std::floor(py));
  if (i < 0 || j < 0 || i >= static_cast<int>(bm.width) || j >= static_cast<int>(bm.rows)) {
    return 0.0;
  }
  return bm.buffer[j * bm.pitch + i] / 255.0;
}

// A piecewise-linear map from row coordinates (0 = top of row 0) to heights
// in em above the baseline.
struct RowMap {
  std::vector<std::pair<double, double>> points;  // (row, y_em), rows ascending
  double YAt(double row) const {
    std::size_t k = 1;
    while (k + 1 < points.size() && row > points[k].first) ++k;
    auto [r0, y0] = points[k - 1];
    auto [r1, y1] = points[k];
    return y0 + (row - r0) * (y1 - y0) / (r1 - r0);
  }
};

struct Placement {
  int rows = 24;
  int columns = 24;  // glyph columns
  int lead = 0;      // reference slot before the glyph
  RowMap map;
  double columns_per_em = 20;
  double center_em = 0;      // em x that lands on the middle of the cell
  double center_column = 0;  // column coordinate of that point
  double threshold = 0.4;
};

void Rasterize(const FT_GlyphSlot slot, const Placement& p, Glyph& g) {
  constexpr int kSamples = 6;
  for (int r = 0; r < p.rows; ++r) {
    for (int c = 0; c < p.columns; ++c) {
      double sum = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        double y = p.map.YAt(r + (sy + 0.5) / kSamples);
        for (int sx = 0; sx < kSamples; ++sx) {
          double col = c + (sx + 0.5) / kSamples;
          double x = p.center_em + (col - p.center_column) / p.columns_per_em;
          sum += Coverage(slot, x, y);
        }
      }
      g.dots[r][c + p.lead] = sum / (kSamples * kSamples) >= p.threshold;
    }
  }
}

// Keeps every other dot of each run in a row, so that no dot has a neighbour.
void ThinRows(const TableShape& shape, Glyph& g) {
  for (int r = 0; r < shape.rows; ++r) {
    int run = 0;
    for (int c = shape.lead_columns; c < shape.lead_columns + shape.glyph_columns; ++c) {
      if (g.dots[r][c]) {
        if (run % 2 == 1) g.dots[r][c] = false;
        ++run;
      } else {
        run = 0;
      }
    }
  }
}

// The vertical frame of a 24- or 16-row font: rows of the cap line, x-height
// line and baseline (the row boundary under the baseline row).
struct Frame {
  double cap_row, x_row, base_row, bottom_row;
  double raised_x_row, raised_base_row;  // for glyphs with descenders (16 rows)
};

struct Style {
  std::vector<Face*> faces;  // tried in order
  Frame frame;
  double columns_per_em;
  double max_width;  // columns a glyph may take
  double threshold;
  bool thin;
  bool raise_descenders;
  double slant_shift = 0;                   // columns to move italics left (they lean right)
  bool join = false;                        // letters get connecting strokes to their neighbours
  double squeeze_threshold = 0;             // threshold added for a letter squeezed to nothing
  std::map<int, char32_t> substitute = {};  // codes drawn from another character
};

bool IsPictograph(int code) {
  return (code >= 1 && code < 32) || code == 127;
}

// Draws one glyph from the first face that has the character.
bool DrawFromOutline(const TableShape& shape, const Style& s, int code, Glyph& g) {
  char32_t ch = fontart::CodeToUnicode(code);
  if (auto it = s.substitute.find(code); it != s.substitute.end()) ch = it->second;
  for (Face* f : s.faces) {
    if (!LoadChar(*f, ch)) continue;
    FT_GlyphSlot slot = f->face->glyph;
    const FT_Glyph_Metrics& m = slot->metrics;
    double x0 = m.horiBearingX / 64.0 / kRasterEm;
    double w = m.width / 64.0 / kRasterEm;
    double top = m.horiBearingY / 64.0 / kRasterEm;
    double bottom = top - m.height / 64.0 / kRasterEm;
    if (w <= 0) return false;
    Placement p;
    p.rows = shape.rows;
    p.columns = shape.glyph_columns;
    p.lead = shape.lead_columns;
    p.threshold = s.threshold;
    const Frame& fr = s.frame;
    double cap = f->cap, xh = f->xheight, desc = f->descent;
    if (IsPictograph(code) || code == 254) {
      // Symbols: fitted into the cap zone whole, keeping their proportions.
      double height = top - bottom;
      double rows_avail = fr.base_row - fr.cap_row - (shape.rows == 8 ? 0 : 1);
      double rows_per_em = std::min(rows_avail / height, (fr.base_row - fr.cap_row) / cap);
      double mid = (top + bottom) / 2;
      double mid_row = (fr.cap_row + fr.base_row) / 2;
      p.map.points = {{mid_row - (1.0 - mid) * rows_per_em, 1.0},
                      {mid_row + (mid + 1.0) * rows_per_em, -1.0}};
      double aspect = s.columns_per_em / ((fr.base_row - fr.cap_row) / cap);
      p.columns_per_em = std::min(rows_per_em * aspect, (s.max_width) / w);
    } else {
      bool descends = bottom < -0.06;
      bool high = top > cap + 0.05;
      double x_row = fr.x_row, base_row = fr.base_row;
      if (descends && s.raise_descenders) {
        x_row = fr.raised_x_row;
        base_row = fr.raised_base_row;
      }
      double lowest = std::min(desc, bottom);
      double cap_row = fr.cap_row;
      double cap_at = cap;
      if (high) {
        // Accented capitals: the whole letter is lowered under its marks.
        cap_at = top;
        p.map.points = {{cap_row, cap_at}, {base_row, 0.0}, {fr.bottom_row, lowest}};
      } else {
        p.map.points = {{cap_row, cap_at}, {x_row, xh}, {base_row, 0.0}, {fr.bottom_row, lowest}};
      }
      p.map.points.insert(p.map.points.begin(),
                          {cap_row - 4, cap_at + 4 * (cap_at - xh) / (x_row - cap_row)});
      p.columns_per_em = std::min(s.columns_per_em, s.max_width / w);
      // A letter squeezed into the cell would go dark: its strokes crowd
      // together, so it needs more ink under a dot.
      double squeeze = p.columns_per_em / s.columns_per_em;
      p.threshold = s.threshold + s.squeeze_threshold * (1.0 - squeeze);
    }
    p.center_em = x0 + w / 2;
    p.center_column = shape.glyph_columns / 2.0 - s.slant_shift;
    Rasterize(slot, p, g);
    if (s.thin) {
      ThinRows(shape, g);
      // The first column stays free: the last column of the cell before may
      // hold a dot, and the head cannot fire in neighbouring columns.
      if (!IsPictograph(code)) {
        const int c0 = shape.lead_columns;
        for (int r = 0; r < shape.rows; ++r) {
          if (!g.dots[r][c0]) continue;
          g.dots[r][c0] = false;
          if (!g.dots[r][c0 + 1] && !g.dots[r][c0 + 2]) g.dots[r][c0 + 1] = true;
        }
      }
    }
    return true;
  }
  std::cerr << "no face has U+" << std::hex << static_cast<unsigned>(ch) << std::dec << " (code "
            << code << ")\n";
  return false;
}

// The fast font from a bitmap face with 6-pixel cells: pixel column x goes to
// half-column 2x + 2 (2x + 1 in glyphs six pixels wide), so no dot ever has a neighbour in its row;
// pixel rows go to rows 0..7 by their height above the baseline.
bool DrawFromBitmap(Face& f, int code, Glyph& g) {
  char32_t ch = fontart::CodeToUnicode(code);
  FT_UInt index = FT_Get_Char_Index(f.face, ch);
  if (index == 0) return false;
  if (FT_Load_Glyph(f.face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
  FT_GlyphSlot slot = f.face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  int top = slot->bitmap_top;  // height above the baseline of the first row
  auto pixel = [&](unsigned i, unsigned j) {
    return bm.pixel_mode == FT_PIXEL_MODE_MONO
               ? (bm.buffer[j * bm.pitch + i / 8] & (0x80 >> (i % 8))) != 0
               : bm.buffer[j * bm.pitch + i] > 127;
  };
  int ink_top = -100;
  for (unsigned j = 0; j < bm.rows && ink_top == -100; ++j) {
    for (unsigned i = 0; i < bm.width; ++i) {
      if (pixel(i, j)) ink_top = top - static_cast<int>(j);
    }
  }
  // Marks above a capital (Ё, Ї, Ў) go to row 0 over the letter's rows 1..6.
  bool high = ink_top > 7;
  // Glyphs that fill all six pixel columns start in half-column 1.
  int widest = 0;
  for (unsigned j = 0; j < bm.rows; ++j)
    for (unsigned i = 0; i < bm.width; ++i)
      if (pixel(i, j)) widest = std::max(widest, slot->bitmap_left + static_cast<int>(i));
  int first_column = widest >= 5 ? 0 : 1;
  for (unsigned j = 0; j < bm.rows; ++j) {
    int height = top - static_cast<int>(j);  // 1 = the row on the baseline
    int row = (high && height >= 7) ? 0 : 7 - height;
    row = std::clamp(row, 0, 7);
    for (unsigned i = 0; i < bm.width; ++i) {
      if (!pixel(i, j)) continue;
      int x = slot->bitmap_left + static_cast<int>(i);
      int column = std::clamp(2 * x + first_column, 0, 10);
      g.dots[row][column] = true;
    }
  }
  return true;
}

bool IsSmallLetter(int code) {
  return (code >= 'a' && code <= 'z') || (code >= 160 && code <= 175) ||
         (code >= 224 && code <= 239) || code == 241 || code == 243 || code == 245 || code == 247;
}

// A hairline from (r0, c0) to (r1, c1) on every other column (those of the
// last column's parity), leaving out dots that would touch one in their row.
void Hairline(const TableShape& shape, Glyph& g, int r0, int c0, int r1, int c1) {
  int lead = shape.lead_columns, last = shape.glyph_columns - 1;
  if (c0 > c1) {
    std::swap(c0, c1);
    std::swap(r0, r1);
  }
  for (int c = c0; c <= c1; ++c) {
    if ((last - c) % 2 != 0) continue;
    int r =
        c1 == c0 ? r0 : static_cast<int>(std::lround(r0 + (r1 - r0) * double(c - c0) / (c1 - c0)));
    bool left = c > 0 && g.dots[r][lead + c - 1];
    bool right = c < last && g.dots[r][lead + c + 1];
    if (!left && !right) g.dots[r][lead + c] = true;
  }
}

// Joins a small letter to its neighbours the way a running hand does: an
// exit stroke from a foot in the right half of the letter to the right edge,
// and an entry stroke from the left edge into the letter.
void Join(const TableShape& shape, int code, Glyph& g) {
  // Capitals stay free: a foot stroke would turn I into L.
  if (!IsSmallLetter(code)) return;
  const int lead = shape.lead_columns, width = shape.glyph_columns, join_row = 18;
  int exit_r = -1, exit_c = -1;
  for (int r = 15; r <= 19; ++r)
    for (int c = 0; c < width; ++c)
      if (g.dots[r][lead + c] && c >= exit_c) {
        exit_c = c;
        exit_r = r;
      }
  if (exit_c > width / 2 && exit_c < width - 2) {
    Hairline(shape, g, exit_r, exit_c + 1, join_row, width - 1);
  }
  int entry_r = -1, entry_c = width;
  for (int r = 12; r <= 19; ++r)
    for (int c = 0; c < width; ++c)
      if (g.dots[r][lead + c] && c < entry_c) {
        entry_c = c;
        entry_r = r;
      }
  if (entry_c < 2 * width / 3 && entry_c > 1) Hairline(shape, g, join_row, 0, entry_r, entry_c - 1);
}

Table MakeTable(const TableShape& shape) {
  Table t;
  t.shape = shape;
  for (auto& g : t.glyphs) g = fontart::BlankGlyph(shape);
  return t;
}

bool IsBlank(const TableShape& shape, int code) {
  return code == 0 || code == 32 || (code == 255 && shape.name != fontart::kFast.name);
}

void FillTable(Table& t, const Style* style, Face* bitmap, const Style* fallback) {
  for (int code = 0; code < fontart::kCodes; ++code) {
    Glyph& g = t.glyphs[code];
    g = fontart::BlankGlyph(t.shape);
    fontart::SetReferenceColumn(t.shape, g);
    if (IsBlank(t.shape, code)) continue;
    if (fontart::DrawRuleGlyph(t.shape, code, g)) continue;
    if (code == 255) {  // fast font: a small open box marks the hard space
      for (int c = 3; c <= 7; c += 2) g.dots[2][c] = g.dots[6][c] = true;
      for (int r = 3; r <= 5; ++r) g.dots[r][3] = g.dots[r][7] = true;
      continue;
    }
    bool done = false;
    if (bitmap) done = DrawFromBitmap(*bitmap, code, g);
    if (!done && style) done = DrawFromOutline(t.shape, *style, code, g);
    if (done && style && style->join) Join(t.shape, code, g);
    if (!done && fallback) done = DrawFromOutline(t.shape, *fallback, code, g);
    if (!done) std::cerr << t.shape.name << ": code " << code << " left blank\n";
  }
}

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: font_draft OUTDIR [fast] [handwritten] [beautiful] [typewriter]\n";
    return 2;
  }
  std::string out = argv[1];
  std::vector<std::string> wanted(argv + 2, argv + argc);
  auto want = [&](const char* name) {
    return wanted.empty() || std::find(wanted.begin(), wanted.end(), name) != wanted.end();
  };
  FT_Init_FreeType(&g_library);
  const std::string tt = "/usr/share/fonts/truetype/";
  const std::string ot = "/usr/share/fonts/opentype/";
  Face dejavu_sans = OpenFace(tt + "dejavu/DejaVuSans.ttf");
  Face dejavu_bold = OpenFace(tt + "dejavu/DejaVuSans-Bold.ttf");

  if (want("fast")) {
    Face fixed = OpenFace("/usr/share/fonts/X11/misc/6x10.pcf.gz");
    Style fallback{{&dejavu_sans}, {0, 2, 7, 8, 2, 7}, 9, 10, 0.45, true, false};
    Table t = MakeTable(fontart::kFast);
    FillTable(t, nullptr, &fixed, &fallback);
    WriteFile(out + "/fast.glyphs",
              fontart::WriteArt(t,
                                "FastFont: 11 half-columns of 8 rows; after '|' the unprinted "
                                "twelfth byte.\nCapitals rows 0-6, small letters from row 2, "
                                "descenders on row 7.\nNo dot has a neighbour in its row."));
  }
  if (want("beautiful")) {
    Face serif = OpenFace(tt + "paratype/PTF55F.ttf");
    Face dserif = OpenFace(tt + "dejavu/DejaVuSerif.ttf");
    Style s{{&serif, &dserif, &dejavu_sans}, {0, 3, 15, 16, 2, 13}, 34, 23, 0.4, true, true};
    s.squeeze_threshold = 0.25;
    Table t = MakeTable(fontart::kBeautiful);
    FillTable(t, &s, nullptr, nullptr);
    WriteFile(out + "/beautiful.glyphs",
              fontart::WriteArt(t,
                                "BeautifulFont: 24 columns of 16 rows.\nCapitals rows 0-14 on "
                                "row 14, small letters from row 3; letters with\ndescenders "
                                "within rows 2-15."));
  }
  if (want("typewriter")) {
    std::string path = tt + "dejavu/DejaVuSerifCondensed.ttf";
    Face serif = OpenFace(path);
    Style s{{&serif, &dejavu_sans}, {0, 6, 20, 24, 6, 20}, 14, 9, 0.42, false, false};
    s.squeeze_threshold = 0.3;
    Table t = MakeTable(fontart::kTypewriter);
    FillTable(t, &s, nullptr, nullptr);
    WriteFile(out + "/typewriter.glyphs",
              fontart::WriteArt(t,
                                "TypewriterFont: reference slot, '|', 9 columns of 24 rows.\n"
                                "Capitals rows 0-19 on row 19, small letters from row 6, "
                                "descenders to row 23."));
  }
  if (want("handwritten")) {
    Face italic = OpenFace(tt + "paratype/PTS56F.ttf");
    Style s{{&italic, &dejavu_sans}, {0, 6, 20, 24, 6, 20}, 46, 23, 0.45, true, false};
    s.join = true;
    s.substitute = {{0xA4, U'g'}};  // д written with a descending loop, like g
    Table t = MakeTable(fontart::kHandwritten);
    FillTable(t, &s, nullptr, nullptr);
    WriteFile(out + "/handwritten.glyphs",
              fontart::WriteArt(t,
                                "HandwrittenFont: reference slot, '|', 24 columns of 24 rows.\n"
                                "Capitals rows 0-19 on row 19, small letters from row 6, "
                                "descenders to row 23.\nNo dot has a neighbour in its row."));
  }
  return 0;
}
