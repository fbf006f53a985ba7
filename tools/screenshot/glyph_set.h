// The characters of code page 866 rendered from an outline font into
// coverage masks of the text cell's size.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace screenshot {

class GlyphSet {
 public:
  // Renders all 256 codes from the font file with cells of scale * 9 x 16
  // pixels (the glyph keeps to the first scale * 8 columns, as on a VGA).
  // False with a message when the font cannot be read.
  bool Load(const std::string& font_path, int scale, std::string& error);

  int scale() const { return scale_; }
  int cell_width() const { return cell_width_; }
  int cell_height() const { return cell_height_; }
  // Coverage 0..255 of the pixel (x, y) of the cell of `code`.
  std::uint8_t Coverage(std::uint8_t code, int x, int y) const {
    return masks_[code][static_cast<std::size_t>(y * cell_width_ + x)];
  }

 private:
  int scale_ = 1;
  int cell_width_ = 0;
  int cell_height_ = 0;
  std::array<std::vector<std::uint8_t>, 256> masks_;
};

}  // namespace screenshot
