// Renders the glyph block into PNG images for review: a specimen sheet per
// font (every size and weight, alphabets, digits, signs and a framed table),
// an overview of all fonts, and an enlarged grid of every table's 256 glyphs.
//
// specimen OUTDIR
//
// Dots are drawn where a 9-pin printer would put them: across at 240 or 120
// dots per inch as the font prints at each size, down on the rows of the
// line's passes (3/216 inch apart for the fast font, alternately 1/216 and
// 2/216 for the others).
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "printer/fonts/font_tables.h"
#include "tools/glyph_art.h"

namespace {

// An 8-bit grey page that starts white and only gets darker: Dot and Rect keep the smaller of the
// old and new value, so marks can overlap in any order without erasing each other.
struct Image {
  int width, height;
  std::vector<std::uint8_t> gray;
  Image(int w, int h) : width(w), height(h), gray(static_cast<std::size_t>(w) * h, 255) {}
  // Coordinates are in pixels, with pixel centres at +0.5. A dot partly or wholly off the page is
  // clipped, so text that runs past the bottom is dropped without an error.
  void Dot(double cx, double cy, double radius) {
    int x0 = static_cast<int>(std::floor(cx - radius)),
        x1 = static_cast<int>(std::ceil(cx + radius));
    int y0 = static_cast<int>(std::floor(cy - radius)),
        y1 = static_cast<int>(std::ceil(cy + radius));
    for (int y = std::max(0, y0); y <= std::min(height - 1, y1); ++y) {
      for (int x = std::max(0, x0); x <= std::min(width - 1, x1); ++x) {
        double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
        // Coverage falls from 1 to 0 over one pixel around the rim, which smooths the edge. Full
        // coverage gives 255 - 230 = 25, and overlapping dots get no darker than that.
        double cover = std::clamp(radius + 0.5 - d, 0.0, 1.0);
        std::uint8_t v = static_cast<std::uint8_t>(255 - cover * 230);
        auto& px = gray[static_cast<std::size_t>(y) * width + x];
        px = std::min(px, v);
      }
    }
  }
  void Rect(int x, int y, int w, int h, std::uint8_t v) {
    for (int j = std::max(0, y); j < std::min(height, y + h); ++j)
      for (int i = std::max(0, x); i < std::min(width, x + w); ++i)
        gray[static_cast<std::size_t>(j) * width + i] =
            std::min(gray[static_cast<std::size_t>(j) * width + i], v);
  }
};

// Fails if the file cannot be opened, for instance because the directory does not exist; fopen
// does not create it.
bool WritePng(const std::string& path, const Image& img) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back to this point, so it must be set before the calls below.
  // A jump lands in this branch, which releases the structures and the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, img.width, img.height, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < img.height; ++y) {
    png_write_row(png, const_cast<png_bytep>(&img.gray[static_cast<std::size_t>(y) * img.width]));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
  return true;
}

// The order matters: the values index kName, and main casts its loop counter to Font and uses the
// same counter for its file names.
enum class Font { kFast, kBeautiful, kTypewriter, kHandwritten };

// Only the handwritten font has a table of its own for bold; the others ignore the flag.
const fontart::TableShape& ShapeOf(Font font, bool bold) {
  switch (font) {
    case Font::kFast:
      return fontart::kFast;
    case Font::kBeautiful:
      return fontart::kBeautiful;
    case Font::kTypewriter:
      return fontart::kTypewriter;
    default:
      return bold ? fontart::kHandwrittenBold : fontart::kHandwritten;
  }
}

// Records lie one after another by character code, starting at the table's offset, so code must
// stay within 0 to 255.
fontart::Glyph GlyphOf(Font font, bool bold, int code) {
  const fontart::TableShape& shape = ShapeOf(font, bold);
  return fontart::UnpackGlyph(shape,
                              FontTables().data() + shape.offset + code * shape.record_bytes);
}

// Height in inches below the top of the line of a glyph row.
double RowInches(Font font, int row) {
  if (font == Font::kFast) return row * 3.0 / 216;
  // Rows come in pairs 3/216 inch apart, with the odd row 1/216 below the even one: rows 0, 1, 2,
  // 3 lie at 0, 1, 3 and 4.
  return (3 * (row / 2) + row % 2) / 216.0;
}

double LineInches(Font font) {
  // The paper advance of a printed line at line interval 1.0.
  return font == Font::kFast ? 24.0 / 216 : font == Font::kBeautiful ? 25.0 / 216 : 36.0 / 216;
}

struct Pitch {
  double column_inches;  // distance between glyph columns
  int repeats;           // each column printed this many times, 1/240 or 1/120 apart
  double repeat_inches;
  // Both ends are included. DrawGlyph puts column `first` at the left edge of the cell, so skipped
  // columns leave no gap.
  int first, last;           // glyph columns printed (0-based)
  bool or_previous = false;  // each column ORed with the one before it
};

// How the renderers lay a glyph's columns across the cell at each size.
Pitch PitchOf(Font font, int cpi) {
  // The last return of each font serves 5 cpi, and any other value that is not tested before it.
  const double z = 1.0 / 240, l = 1.0 / 120;
  switch (font) {
    case Font::kFast:
      if (cpi == 17) return {z, 1, 0, 0, 10};
      // Eleven columns spread over 19 dots of 1/240 inch; the cell at 12 cpi is 20 such dots wide,
      // which leaves one between characters.
      if (cpi == 12) return {19.0 / 11 * z, 1, 0, 0, 10};
      if (cpi == 10) return {l, 1, 0, 0, 10, true};
      return {2 * l, 2, l, 0, 10, true};
    case Font::kBeautiful:
      if (cpi == 17) return {z / 2, 1, 0, 0, 23};
      // A cell at 12 cpi is 20/240 inch wide, so two of the 24 columns are cut at each side and
      // columns 2 to 21 fill it exactly.
      if (cpi == 12) return {z, 1, 0, 2, 21};
      if (cpi == 10) return {z, 1, 0, 0, 23};
      return {2 * z, 2, z, 0, 23};
    case Font::kTypewriter:
      if (cpi == 17) return {z, 1, 0, 0, 8};
      if (cpi == 12) return {l, 1, 0, 0, 8};
      if (cpi == 10) return {l, 1, 0, 0, 8};
      return {2 * l, 2, l, 0, 8};
    default:
      if (cpi == 17) return {z / 2, 1, 0, 0, 23};
      if (cpi == 12) return {z, 1, 0, 2, 21};
      if (cpi == 10) return {z, 1, 0, 0, 23};
      return {2 * z, 2, z, 0, 23};
  }
}

// Draws one glyph with its left edge at x and the top of its line at y.
void DrawGlyph(Image& img, double ppi, Font font, int cpi, bool dbl, int code, double x, double y) {
  // The bold table serves 5 cpi even in single strike, and double strike at 10 and 17 cpi. At 12
  // cpi double strike keeps the normal table and relies on the shifted copy below.
  bool bold = font == Font::kHandwritten && (cpi == 5 || (dbl && cpi != 12));
  fontart::Glyph g = GlyphOf(font, bold, code);
  const fontart::TableShape& shape = ShapeOf(font, bold);
  Pitch p = PitchOf(font, cpi);
  // Double strike: extra copies of each column (in glyph columns) or a second
  // pass 1/216 inch lower for the fast font.
  std::vector<int> copies = {0};
  // Drawing every column again one place to the right gives the same dots as ORing each column
  // with the one before it. The copy of the last column falls just past the glyph's own width.
  if (p.or_previous) copies = {0, 1};
  if (dbl) {
    if (font == Font::kBeautiful) copies = {0, 1, 2};
    if (font == Font::kTypewriter) copies = {0, 1};
    // At 10 cpi the bold table alone makes the double strike. At 5 cpi the copy is one column
    // away, and at 12 and 17 cpi two.
    if (font == Font::kHandwritten && cpi != 10) copies = {0, cpi == 5 ? 1 : 2};
  }
  // A dot is 1/72 inch across, so its radius at 300 pixels per inch is about 2.1 pixels.
  double radius = ppi / 72 / 2;
  // The fast and beautiful fonts stand lower on a line with 24-row fonts; in
  // a sheet of one font they are drawn at the top of their own line.
  // Box-drawing characters repeat their last column through the gap to the
  // next cell, so horizontal strokes run on.
  bool box = code >= 179 && code <= 218;
  double glyph_end = (p.last - p.first + 1) * p.column_inches;
  for (int r = 0; r < shape.rows && box; ++r) {
    // Only rows with a dot in the last printed column are extended. The glyph's columns are stored
    // after lead_columns others, hence the offset in each call of At.
    if (!g.At(r, p.last + shape.lead_columns)) continue;
    double step = std::min(p.column_inches, 1.0 / 120);
    // For the typewriter font at 10 cpi the glyph ends at 9/120 inch and the cell at 12/120, so
    // dots are added at 9, 10 and 11. The small tolerance keeps rounding from adding one at 12,
    // where the next cell begins. A glyph that fills its cell gets none.
    for (double gx = glyph_end; gx < 1.0 / cpi - 1e-9; gx += step) {
      img.Dot(x + gx * ppi, y + RowInches(font, r) * ppi, radius);
    }
  }
  for (int r = 0; r < shape.rows; ++r) {
    for (int c = p.first; c <= p.last; ++c) {
      if (!g.At(r, c + shape.lead_columns)) continue;
      for (int k : copies) {
        for (int rep = 0; rep < p.repeats; ++rep) {
          double cx = x + ((c - p.first + k) * p.column_inches + rep * p.repeat_inches) * ppi;
          double cy = y + RowInches(font, r) * ppi;
          img.Dot(cx, cy, radius);
          if (dbl && font == Font::kFast) img.Dot(cx, cy + ppi / 216, radius);
        }
      }
    }
  }
}

// Gives one code per character, not per byte, so the columns of a framed table stay aligned.
std::vector<int> ToCodes(const std::string& utf8) {
  std::vector<int> codes;
  std::size_t i = 0;
  while (i < utf8.size()) {
    unsigned char b = utf8[i];
    char32_t ch;
    int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte, and each following byte adds six. For the
    // bytes D0 90, D0 & 1F is 10 hex; shifted by six and joined with 10 hex it gives U+0410.
    ch = len == 1 ? b : b & (0xFF >> (len + 1));
    for (int k = 1; k < len && i + k < utf8.size(); ++k) ch = (ch << 6) | (utf8[i + k] & 0x3F);
    i += len;
    // A character that the code page lacks becomes a space. The search starts at 1 and takes the
    // lowest matching code.
    int code = 32;
    for (int c = 1; c < 256; ++c) {
      if (fontart::CodeToUnicode(c) == ch) {
        code = c;
        break;
      }
    }
    codes.push_back(code);
  }
  return codes;
}

// A cursor that moves down the page. Positions are kept in inches and turned into pixels only when
// drawing; the members are filled by position, so their order matters to Sheet and Overview.
struct Writer {
  Image& img;
  double ppi;
  double margin_in = 0.4;
  double y_in = 0.4;
  double width_in;
  void Line(Font font, int cpi, bool dbl, const std::string& text) {
    std::vector<int> codes = ToCodes(text);
    // Text beyond the right margin is cut, not wrapped. With 7.5 inches between the margins, 75
    // characters fit at 10 cpi, 127 at 17 and 37 at 5.
    std::size_t fit = static_cast<std::size_t>((width_in - 2 * margin_in) * cpi);
    if (codes.size() > fit) codes.resize(fit);
    for (std::size_t i = 0; i < codes.size(); ++i) {
      // Each position is computed from the index rather than summed up, so rounding errors do not
      // build up along the line.
      DrawGlyph(img, ppi, font, cpi, dbl, codes[i],
                (margin_in + static_cast<double>(i) / cpi) * ppi, y_in * ppi);
    }
    y_in += LineInches(font);
  }
  void Gap(double inches) { y_in += inches; }
};

const char* kName[] = {"Fast", "Beautiful", "Typewriter", "Handwritten"};

// Sheet and Overview pick these lines by index, so reordering them changes what is shown at each
// size.
const std::vector<std::string> kLines = {
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz",
    "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ ЄЇЎ",
    "абвгдеёжзийклмнопрстуфхцчшщъыьэюя єїў",
    "0123456789 !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ °∙·√№¤■",
    "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂ ░▒▓█▄▌▐▀",
    "Съешь же ещё этих мягких французских булок, да выпей чаю.",
    "The quick brown fox jumps over the lazy dog. 1234567890",
};

// All rows need the same number of characters for the frames to join. Sheet prints just the first
// three at some settings.
const std::vector<std::string> kTable = {
    "┌────────┬─────┐ ╔════════╦═════╗ ╒═══╤═══╕ ╓───╥───╖",
    "│ Шрифт  │ cpi │ ║ Font   ║ Пт  ║ │ 1 │ 2 │ ║ а ║ б ║",
    "├────────┼─────┤ ╠════════╬═════╣ ╞═══╪═══╡ ╟───╫───╢",
    "│ Быстрый│  17 │ ║ Fast   ║  10 ║ │ 3 │ 4 │ ║ в ║ г ║",
    "└────────┴─────┘ ╚════════╩═════╝ ╘═══╧═══╛ ╙───╨───╜",
};

// y_in is the starting height on entry and the height below the last line on return. Headings and
// captions are set in the fast font whatever font is shown.
void Sheet(Image& img, double ppi, Font font, double& y_in, double width_in) {
  Writer w{img, ppi, 0.4, y_in, width_in};
  w.Line(Font::kFast, 12, true, std::string(kName[static_cast<int>(font)]) + " font");
  w.Gap(0.05);
  for (int cpi : {10, 17, 12, 5}) {
    for (bool dbl : {false, true}) {
      w.Line(Font::kFast, 17, false,
             std::to_string(cpi) + " cpi" + (dbl ? ", double strike" : ", single strike"));
      // Only single strike at 10 cpi shows the full set. The other 10 cpi block and both at 17 cpi
      // show a selection, and 12 and 5 cpi just the two sentences.
      if (cpi == 10 && !dbl) {
        for (const auto& s : kLines) w.Line(font, cpi, dbl, s);
        for (const auto& s : kTable) w.Line(font, cpi, dbl, s);
      } else if (cpi == 10 || cpi == 17) {
        for (std::size_t i : {0, 1, 2, 5}) w.Line(font, cpi, dbl, kLines[i]);
        for (std::size_t i = 0; i < 3; ++i) w.Line(font, cpi, dbl, kTable[i]);
      } else {
        w.Line(font, cpi, dbl, kLines[6]);
        w.Line(font, cpi, dbl, kLines[5]);
      }
      w.Gap(0.05);
    }
  }
  // The writer worked on its own copy of the height, so it has to be handed back.
  y_in = w.y_in;
}

// Puts all four fonts on one page, so each gets fewer samples than on its own sheet.
void Overview(Image& img, double ppi, double width_in) {
  Writer w{img, ppi, 0.4, 0.4, width_in};
  for (Font f : {Font::kFast, Font::kBeautiful, Font::kTypewriter, Font::kHandwritten}) {
    w.Line(Font::kFast, 17, false,
           std::string(kName[static_cast<int>(f)]) +
               " font, 10 cpi, single and double strike; 17, 12 and 5 cpi");
    for (std::size_t i : {0, 1, 2, 3, 4, 5}) w.Line(f, 10, false, kLines[i]);
    w.Line(f, 10, true, kLines[6]);
    for (const auto& s : kTable) w.Line(f, 10, false, s);
    // The two sentences together take 113 characters, which fits within the 127 of a line at 17
    // cpi.
    w.Line(f, 17, false, kLines[5] + " " + kLines[6]);
    w.Line(f, 12, false, kLines[6]);
    w.Line(f, 5, false, "Шрифт Font 5 cpi");
    w.Gap(0.08);
  }
}

// Shows the stored glyphs themselves, one dot per table bit, without the pitch, repeats or copies
// that DrawGlyph applies.
void Grid(Image& img, double ppi, Font font, bool bold) {
  const fontart::TableShape& shape = ShapeOf(font, bold);
  double col_in = font == Font::kTypewriter ? 1.0 / 120 : 1.0 / 240;
  // Three empty columns and some extra height separate the cells. main sizes the image with the
  // same formulas, so both places must change together.
  double cell_w = (shape.glyph_columns + 3) * col_in;
  double cell_h = RowInches(font, shape.rows - 1) + 6.0 / 216;
  // Dots are smaller than in print, to keep neighbouring columns apart: 2.75 pixels in radius at
  // 1200 per inch, or 5 for the typewriter font with its wider columns.
  double radius = std::min(col_in * 0.55, 0.9 / 216) * ppi;
  for (int code = 0; code < 256; ++code) {
    // The low four bits of the code choose the column and the high four the row: code 65 stands in
    // column 1, row 4, counted from 0.
    double x0 = (0.2 + (code % 16) * cell_w) * ppi;
    double y0 = (0.2 + (code / 16) * cell_h) * ppi;
    // A light grey rule above each cell shows its place and width even when the glyph is empty.
    img.Rect(static_cast<int>(x0) - 2, static_cast<int>(y0) - 2,
             static_cast<int>(shape.glyph_columns * col_in * ppi) + 4, 1, 200);
    fontart::Glyph g = GlyphOf(font, bold, code);
    for (int r = 0; r < shape.rows; ++r)
      for (int c = 0; c < shape.glyph_columns; ++c)
        if (g.At(r, c + shape.lead_columns))
          img.Dot(x0 + c * col_in * ppi, y0 + RowInches(font, r) * ppi, radius);
  }
}

}  // namespace

// Exits with 2 for wrong usage, 1 if an image could not be written and 0 otherwise.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: specimen OUTDIR\n";
    return 2;
  }
  std::string dir = argv[1];
  const double ppi = 300, width_in = 8.3;
  bool ok = true;
  {
    Image img(static_cast<int>(width_in * ppi), static_cast<int>(11.7 * ppi));
    Overview(img, ppi, width_in);
    // With &= the call is made even after an earlier failure, so one bad file does not stop the
    // others.
    ok &= WritePng(dir + "/specimen.png", img);
  }
  const char* files[] = {"fast", "beautiful", "typewriter", "handwritten"};
  for (int f = 0; f < 4; ++f) {
    Image img(static_cast<int>(width_in * ppi), static_cast<int>(11.7 * ppi));
    double y = 0.4;
    Sheet(img, ppi, static_cast<Font>(f), y, width_in);
    ok &= WritePng(dir + "/specimen-" + files[f] + ".png", img);
  }
  // Five tables for four fonts: the last round takes the handwritten font again, in bold. files
  // has no fifth entry, so the name for that round is given separately.
  for (int f = 0; f < 5; ++f) {
    Font font = static_cast<Font>(f == 4 ? 3 : f);
    bool bold = f == 4;
    const fontart::TableShape& shape = ShapeOf(font, bold);
    double col_in = font == Font::kTypewriter ? 1.0 / 120 : 1.0 / 240;
    double cell_w = (shape.glyph_columns + 3) * col_in;
    double cell_h = RowInches(font, shape.rows - 1) + 6.0 / 216;
    // Pixels per inch, passed to Grid as its ppi: a column of 1/240 inch becomes 5 pixels wide.
    double zoom = 1200;
    // The 0.4 inch is Grid's margin of 0.2 on both sides of the 16 cells.
    Image img(static_cast<int>((0.4 + 16 * cell_w) * zoom),
              static_cast<int>((0.4 + 16 * cell_h) * zoom));
    Grid(img, zoom, font, bold);
    ok &= WritePng(dir + "/grid-" + (bold ? std::string("handwritten-bold") : files[f]) + ".png",
                   img);
  }
  if (!ok) {
    std::cerr << "cannot write the images in " << dir << "\n";
    return 1;
  }
  return 0;
}
