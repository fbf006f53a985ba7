/*
 * Renders characters of code page 866 with FreeType into one coverage mask per code, each the size
 * of a text cell at the chosen scale. Load first settles the largest pixel size that fits the
 * cell, then derives one baseline from that size's metrics and places the rendered bitmaps by it.
 * Codes drawn by rule keep an all-zero mask here, because their ink comes from RuledInk when the
 * screen is drawn.
 */
#include "tools/screenshot/glyph_set.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

#include "platform/cp866.h"
#include "tools/screenshot/box_cells.h"

namespace screenshot {

namespace {

// The columns of the cell a glyph may use; the ninth is the gap between
// characters.
constexpr int kGlyphUnitsWide = 8;

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using Face = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// Rounds a length in 64ths of a pixel to the nearest whole pixel: 608 is 9.5 pixels and gives (608
// + 32) >> 6 = 10.
int Pixels(FT_Pos value_26_6) {
  return static_cast<int>((value_26_6 + 32) >> 6);
}

// The largest pixel size at which the font's advance fits the glyph columns
// and its ascent and descent the cell's height.
bool FitSize(FT_Face face, int glyph_width, int cell_height) {
  // Sizes are tried downwards, so the first that fits is the largest. The face stays set to it on
  // return, and Load reads its metrics and renders at that size. The advance of M stands for the
  // whole font, which holds for a monospace one.
  for (int size = cell_height; size >= 4; --size) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) continue;
    const FT_UInt m = FT_Get_Char_Index(face, U'M');
    if (FT_Load_Glyph(face, m, FT_LOAD_DEFAULT) != 0) continue;
    const int advance = Pixels(face->glyph->advance.x);
    const int height = Pixels(face->size->metrics.ascender) - Pixels(face->size->metrics.descender);
    if (advance <= glyph_width && height <= cell_height) return true;
  }
  return false;
}

}  // namespace

bool GlyphSet::Load(const std::string& font_path, int scale, std::string& error) {
  scale_ = scale;
  cell_width_ = kCellUnitsWide * scale;
  cell_height_ = kCellUnitsHigh * scale;
  const int glyph_width = kGlyphUnitsWide * scale;

  FT_Library raw_library = nullptr;
  if (FT_Init_FreeType(&raw_library) != 0) {
    error = "FreeType does not start";
    return false;
  }
  // Declared before the face so that it is destroyed after it: FT_Done_FreeType releases the
  // library's faces too, and FT_Done_Face must not follow it.
  const Library library(raw_library);
  FT_Face raw_face = nullptr;
  if (FT_New_Face(library.get(), font_path.c_str(), 0, &raw_face) != 0) {
    error = "cannot read the font " + font_path;
    return false;
  }
  const Face face(raw_face);
  if (!FT_IS_SCALABLE(face.get()) || !FitSize(face.get(), glyph_width, cell_height_)) {
    error = "the font " + font_path + " is not an outline font that fits a text cell";
    return false;
  }
  const int ascent = Pixels(face->size->metrics.ascender);
  const int descent = -Pixels(face->size->metrics.descender);
  // Spare rows are split above and below. At scale 1, ascent 12 and descent 3 leave one row, and
  // (16 - 12 - 3) / 2 + 12 = 12 puts it at the bottom.
  const int baseline = (cell_height_ - ascent - descent) / 2 + ascent;

  for (int code = 0; code < 256; ++code) {
    std::vector<std::uint8_t>& mask = masks_[static_cast<std::size_t>(code)];
    // Sized and cleared before the skips below, so that Coverage can index the mask of a code that
    // gets no glyph.
    mask.assign(static_cast<std::size_t>(cell_width_ * cell_height_), 0);
    const auto byte = static_cast<std::uint8_t>(code);
    if (IsRuledCode(byte)) continue;
    const char32_t ch = platform::Cp866ToUnicode(byte);
    if (ch == U' ' || ch == 0 || ch == 0xA0) continue;
    const FT_UInt index = FT_Get_Char_Index(face.get(), ch);
    if (FT_Load_Glyph(face.get(), index, FT_LOAD_DEFAULT | FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // The copy below reads one coverage byte per pixel, which other pixel modes do not provide.
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
    const int advance = Pixels(slot->advance.x);
    // A glyph with an advance narrower than the glyph columns is centred in them; bitmap_left then
    // adds its own bearing.
    const int left = std::max(0, (glyph_width - advance) / 2) + slot->bitmap_left;
    const int top = baseline - slot->bitmap_top;
    for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
      const int y = top + row;
      // Parts that reach outside the cell are cut off, as an index beyond it would land in another
      // row or past the mask.
      if (y < 0 || y >= cell_height_) continue;
      const unsigned char* line = bitmap.buffer + row * bitmap.pitch;
      for (int column = 0; column < static_cast<int>(bitmap.width); ++column) {
        const int x = left + column;
        if (x < 0 || x >= cell_width_) continue;
        std::uint8_t& pixel = mask[static_cast<std::size_t>(y * cell_width_ + x)];
        pixel = std::max(pixel, static_cast<std::uint8_t>(line[column]));
      }
    }
  }
  return true;
}

}  // namespace screenshot
