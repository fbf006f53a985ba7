/*
 * Paints a text screen into a buffer of RGB pixels and writes such a buffer as a PNG through
 * libpng. DrawScreen goes cell by cell, takes two colours from the attribute and mixes them by a
 * coverage that comes from the box rules or from the glyph masks. The glyph set must be loaded
 * first, as its cell size sets the size of the picture. Both functions rely on the same layout:
 * rows from the top, three bytes a pixel, no padding.
 */
#include "tools/screenshot/screen_picture.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "tools/screenshot/box_cells.h"
#include "tools/screenshot/glyph_set.h"

namespace screenshot {

namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

// The sixteen colours of the VGA text modes.
constexpr std::array<Rgb, 16> kPalette = {{
    {0x00, 0x00, 0x00},  // black
    {0x00, 0x00, 0xAA},  // blue
    {0x00, 0xAA, 0x00},  // green
    {0x00, 0xAA, 0xAA},  // cyan
    {0xAA, 0x00, 0x00},  // red
    {0xAA, 0x00, 0xAA},  // magenta
    {0xAA, 0x55, 0x00},  // brown
    {0xAA, 0xAA, 0xAA},  // light grey
    {0x55, 0x55, 0x55},  // dark grey
    {0x55, 0x55, 0xFF},  // light blue
    {0x55, 0xFF, 0x55},  // light green
    {0x55, 0xFF, 0xFF},  // light cyan
    {0xFF, 0x55, 0x55},  // light red
    {0xFF, 0x55, 0xFF},  // light magenta
    {0xFF, 0xFF, 0x55},  // yellow
    {0xFF, 0xFF, 0xFF},  // white
}};

// Coverage 0 gives the background, 255 the foreground; adding 127 rounds to nearest. From 0 to 170
// at coverage 128 it is (21760 + 127) / 255 = 85.
std::uint8_t Mix(std::uint8_t background, std::uint8_t foreground, int coverage) {
  return static_cast<std::uint8_t>((background * (255 - coverage) + foreground * coverage + 127) /
                                   255);
}

}  // namespace

Picture DrawScreen(const TextScreen& screen, const GlyphSet& glyphs) {
  const int cell_width = glyphs.cell_width();
  const int cell_height = glyphs.cell_height();
  const int scale = glyphs.scale();
  Picture picture;
  picture.width = kColumns * cell_width;
  picture.height = kRows * cell_height;
  picture.rgb.resize(static_cast<std::size_t>(picture.width * picture.height * 3));

  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const std::size_t cell = static_cast<std::size_t>(row * kColumns + column);
      const std::uint8_t code = screen.codes[cell];
      const std::uint8_t attribute = screen.attributes[cell];
      // Bit 7 makes the character blink; the picture shows it steady.
      const Rgb foreground = kPalette[attribute & 0x0F];
      // Three bits only, so the blink bit does not brighten the background: 0x9E gives yellow on
      // blue, just as 0x1E does.
      const Rgb background = kPalette[(attribute >> 4) & 0x07];
      const bool ruled = IsRuledCode(code);
      for (int y = 0; y < cell_height; ++y) {
        const int picture_y = row * cell_height + y;
        for (int x = 0; x < cell_width; ++x) {
          const int picture_x = column * cell_width + x;
          // The rules take units of the whole screen, so pixels are divided by the scale: at scale
          // 2, pixel 37 is unit 18, the first column of the third cell. The masks are already
          // scaled and take pixels within the cell.
          const int coverage =
              ruled ? (RuledInk(code, picture_x / scale, picture_y / scale) ? 255 : 0)
                    : glyphs.Coverage(code, x, y);
          std::uint8_t* pixel =
              &picture.rgb[static_cast<std::size_t>((picture_y * picture.width + picture_x) * 3)];
          pixel[0] = Mix(background.r, foreground.r, coverage);
          pixel[1] = Mix(background.g, foreground.g, coverage);
          pixel[2] = Mix(background.b, foreground.b, coverage);
        }
      }
    }
  }
  return picture;
}

bool WritePng(const Picture& picture, const std::string& path, std::string& error) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    error = "libpng does not start";
    return false;
  }
  // libpng reports an error by jumping back to this point, so it must be set before the writing
  // calls. Create no object with a destructor between here and png_write_end, because the jump
  // would skip its destruction.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot write the PNG " + path;
    return false;
  }
  png_init_io(png, file.get());
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    png_write_row(png, &picture.rgb[static_cast<std::size_t>(y * picture.width * 3)]);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // The last bytes may still be in the stdio buffer, and a full disk may show only now. The
  // closing by the unique_ptr discards its result, so the check has to be made here.
  if (std::fflush(file.get()) != 0) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace screenshot
