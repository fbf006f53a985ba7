// A sheet as a PNG image: black dots on white, one bit a pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vprinter/sheet.h"

namespace vprinter {

// scale 1 gives 240 pixels per inch both ways, each dot a disc about 1/72 inch
// (4 pixels) across; smaller scales make previews.
inline constexpr double kMinScale = 0.25;
inline constexpr double kMaxScale = 4.0;

// The ink of a sheet as the image shows it. A dot of row y is centred half a
// dot below the top of its row, so its disc covers rows y to y + 2 (1/72
// inch) and a dot of the sheet's first row lies whole on the paper.
struct SheetInk {
  int width = 0, height = 0, row_bytes = 0;
  double pixels_per_inch = 0;
  std::vector<std::uint8_t> bits;  // bit 7 of a byte the leftmost pixel, 1 = ink
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           (bits[static_cast<std::size_t>(y) * row_bytes + x / 8] & (0x80 >> (x % 8))) != 0;
  }
};
SheetInk RenderSheetInk(const Sheet& sheet, double scale);

// Writes the sheet to path (replacing the file); on failure returns false
// with the reason in error.
bool WriteSheetPng(const Sheet& sheet, const std::string& path, double scale, std::string& error);

}  // namespace vprinter
