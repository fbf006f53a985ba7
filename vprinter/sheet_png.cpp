/*
 * Turns a sheet's dots into a 1-bit image and writes that image as a grayscale PNG through libpng.
 * RenderSheetInk stamps one precomputed disc, from DiscSpans, at the pixel position of each dot.
 * WriteSheetPng renders first, then opens the file and lends the bitmap to Encode, which inverts
 * it row by row because PNG gray counts 1 as white. PngFile owns the libpng structs and the open
 * file, so the early returns release them too.
 */
#include "vprinter/sheet_png.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace vprinter {

namespace {

constexpr double kDotDiameterInch = 1.0 / 72;

// One row of a disc: pixels [dx_from, dx_to] at dy from the dot's pixel.
struct Span {
  int dy, dx_from, dx_to;
};

// The pixels whose centres lie within the disc of a dot centred on the
// corner shared by pixel (0, 0) and its upper-left neighbours.
std::vector<Span> DiscSpans(double pixels_per_inch) {
  // The floor of 0.75 pixel keeps dots in small previews: at 60 pixels an inch the true radius is
  // 0.42, less than the 0.71 from the corner to the nearest pixel centre, so no pixel would
  // qualify. At 240 the radius is 1.67, giving rows of 2, 4, 4 and 2 pixels.
  const double radius = std::max(0.75, kDotDiameterInch * pixels_per_inch / 2);
  const int reach = static_cast<int>(std::ceil(radius)) + 1;
  std::vector<Span> spans;
  for (int dy = -reach; dy <= reach; ++dy) {
    int from = reach + 1, to = -reach - 1;
    for (int dx = -reach; dx <= reach; ++dx) {
      const double cx = dx + 0.5, cy = dy + 0.5;
      if (cx * cx + cy * cy <= radius * radius) {
        from = std::min(from, dx);
        to = std::max(to, dx);
      }
    }
    if (from <= to) spans.push_back({dy, from, to});
  }
  return spans;
}

struct PngFile {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngFile() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (file) std::fclose(file);
  }
};

struct InkImage {
  const std::uint8_t* ink;  // bit 7 of a byte the leftmost pixel, 1 = ink
  int width, height, row_bytes;
  double pixels_per_inch;
};

// libpng reports errors by longjmp; nothing here lives across it but f.
bool Encode(PngFile& f, const InkImage& image) {
  f.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (f.png) f.info = png_create_info_struct(f.png);
  if (!f.png || !f.info) return false;
  std::vector<std::uint8_t> line(static_cast<std::size_t>(image.row_bytes));
  // A libpng error in a call below jumps back here and becomes a false return. The row buffer is
  // built before this point, so its destructor still runs on that path.
  if (setjmp(png_jmpbuf(f.png))) return false;
  png_init_io(f.png, f.file);
  png_set_compression_level(f.png, Z_BEST_SPEED);
  png_set_filter(f.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(f.png, f.info, static_cast<png_uint_32>(image.width),
               static_cast<png_uint_32>(image.height), 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  const auto per_metre = static_cast<png_uint_32>(std::lround(image.pixels_per_inch / 0.0254));
  png_set_pHYs(f.png, f.info, per_metre, per_metre, PNG_RESOLUTION_METER);
  png_write_info(f.png, f.info);
  for (int y = 0; y < image.height; ++y) {
    const std::uint8_t* in = image.ink + static_cast<std::size_t>(y) * image.row_bytes;
    for (int i = 0; i < image.row_bytes; ++i) {
      line[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(~in[i]);  // 1 = white
    }
    png_write_row(f.png, line.data());
  }
  png_write_end(f.png, nullptr);
  return true;
}

}  // namespace

SheetInk RenderSheetInk(const Sheet& sheet, double scale) {
  scale = std::clamp(scale, kMinScale, kMaxScale);
  SheetInk ink;
  ink.pixels_per_inch = kDotsPerInchX * scale;
  const int paper_width = sheet.paper_width();
  ink.width = static_cast<int>(std::lround(paper_width * scale));
  // Rows and pixels differ in pitch (216 and 240 an inch at scale 1), so the height goes through
  // inches; rows times scale would make the image too short.
  ink.height = static_cast<int>(
      std::lround(static_cast<double>(kSheetHeightRows) / kDotsPerInchY * ink.pixels_per_inch));
  ink.row_bytes = (ink.width + 7) / 8;
  ink.bits.assign(static_cast<std::size_t>(ink.row_bytes) * ink.height, 0);
  const int width = ink.width, height = ink.height, row_bytes = ink.row_bytes;

  const std::vector<Span> disc = DiscSpans(ink.pixels_per_inch);
  std::vector<int> pixel_x(static_cast<std::size_t>(sheet.words_per_row()) * 64);
  for (int x = 0; x < paper_width; ++x) {
    // Rounds the dot's centre to the nearest pixel corner, where DiscSpans centres its disc: at
    // scale 1 column 0 has its centre at 0.5 and gets corner 1.
    pixel_x[static_cast<std::size_t>(x)] = static_cast<int>((x + 0.5) * scale + 0.5);
  }
  // The centre of a dot lies half its diameter (1.5 rows) below its row's top.
  const double rows_to_pixels = ink.pixels_per_inch / kDotsPerInchY;
  for (int y = sheet.top_row(); y <= sheet.bottom_row(); ++y) {
    const std::uint64_t* row = sheet.PaperRow(y);
    // At scale 1, row 0 gives 1.5 * 240 / 216 + 0.5 = 2.17, so py is 2 and the disc's rows -2 to 1
    // fill pixel rows 0 to 3.
    const int py = static_cast<int>((y + 1.5) * rows_to_pixels + 0.5);
    for (int w = 0; w < sheet.words_per_row(); ++w) {
      // Visits set bits only, lowest first: bits &= bits - 1 clears the one just drawn. The test
      // for zero also guards __builtin_ctzll, which is undefined for 0.
      for (std::uint64_t bits = row[w]; bits != 0; bits &= bits - 1) {
        const int px = pixel_x[static_cast<std::size_t>(w * 64 + __builtin_ctzll(bits))];
        for (const Span& s : disc) {
          const int yy = py + s.dy;
          if (yy < 0 || yy >= height) continue;
          std::uint8_t* out = ink.bits.data() + static_cast<std::size_t>(yy) * row_bytes;
          const int from = std::max(0, px + s.dx_from), to = std::min(width - 1, px + s.dx_to);
          for (int xx = from; xx <= to; ++xx)
            out[xx >> 3] |= static_cast<std::uint8_t>(0x80 >> (xx & 7));
        }
      }
    }
  }
  return ink;
}

bool WriteSheetPng(const Sheet& sheet, const std::string& path, double scale, std::string& error) {
  const SheetInk ink = RenderSheetInk(sheet, scale);
  PngFile f;
  f.file = std::fopen(path.c_str(), "wb");
  if (!f.file) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  const InkImage image{ink.bits.data(), ink.width, ink.height, ink.row_bytes, ink.pixels_per_inch};
  if (!Encode(f, image)) {
    error = path + ": the image could not be written";
    return false;
  }
  // Buffered data may be written out only at fclose, so its result decides success. Clearing
  // f.file then keeps ~PngFile from closing it twice.
  const bool closed = std::fclose(f.file) == 0;
  f.file = nullptr;
  if (!closed) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace vprinter
