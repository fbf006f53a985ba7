// A picture of the 80 x 25 text screen as a PC's VGA adapter shows it: cells
// of 9 x 16 (times a scale), the sixteen text-mode colours, the characters of
// code page 866 drawn from an outline font and the box-drawing characters by
// rule.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace screenshot {

inline constexpr int kColumns = 80;
inline constexpr int kRows = 25;

// What the screen holds: a code page 866 code and an attribute per cell,
// row by row from the top left.
struct TextScreen {
  std::array<std::uint8_t, kColumns * kRows> codes{};
  std::array<std::uint8_t, kColumns * kRows> attributes{};
};

// An RGB image, 3 bytes a pixel, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

class GlyphSet;

// Draws the screen; `glyphs` supplies the characters the rules do not draw.
Picture DrawScreen(const TextScreen& screen, const GlyphSet& glyphs);

// Writes the picture as a PNG; false with a message on failure.
bool WritePng(const Picture& picture, const std::string& path, std::string& error);

}  // namespace screenshot
