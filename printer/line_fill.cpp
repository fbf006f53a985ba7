/*
 * Carries vertical box strokes down through the extra space between lines. The line is first
 * reduced to single bars, double bars and blanks; a line with no downward stroke just advances the
 * paper. Otherwise the space is cut into slices, and each slice is printed in one or two graphic
 * passes that look up a bar pattern per character and trim it to the slice's height. Density and
 * column total come from the Composer state, so the line must have been composed first.
 */
#include "printer/line_fill.h"

#include <algorithm>
#include <array>

#include "printer/composer.h"
#include "printer/composer_state.h"
#include "printer/emit_columns.h"
#include "printer/gap_bar_patterns.h"
#include "printer/glyph_columns.h"

namespace {

constexpr std::uint8_t kSingleBar = 179;  // │
constexpr std::uint8_t kDoubleBar = 186;  // ║

// │ ┤ ╡ ╕ ┐ ┬ ├ ┼ ╞ ╤ ╒ ╪ ┌
constexpr std::array<std::uint8_t, 13> kBoxDownSingle = {179, 180, 181, 184, 191, 194, 195,
                                                         197, 198, 209, 213, 216, 218};
// ╢ ╖ ╣ ║ ╗ ╟ ╔ ╦ ╠ ╬ ╥ ╓ ╫
constexpr std::array<std::uint8_t, 13> kBoxDownDouble = {182, 183, 185, 186, 187, 199, 201,
                                                         203, 204, 206, 210, 214, 215};

constexpr std::array<std::uint8_t, 9> kBarMasks = {128, 192, 224, 240, 248, 252, 254, 255, 255};

void FillPass(const std::string& line, int pass, int height) {
  ComposerState& st = Composer;
  AdvancePaper(0);
  // The column count goes low byte first: 960 columns send 192 and 3, since 3 * 256 + 192 = 960.
  SendCommand({32, 27, st.DensityCommand, static_cast<std::uint8_t>(st.TotalColumns % 256),
               static_cast<std::uint8_t>(st.TotalColumns / 256)});
  for (std::size_t i = 0; i < line.size(); ++i) {
    // CharAttributes counts characters from 1, the string from 0.
    const FontByte font_byte = FontBytes.CharAttributes[i + 1];
    const int width = LineCellWidth(font_byte, st.DensityCommand);
    const bool double_struck = (font_byte & kDoubleStrikeBit) != 0;
    const auto code = static_cast<std::uint8_t>(line[i]);
    int kind = kGapBlank;
    // A fast character that is not double-struck prints in pass 1 only; in pass 2 it still sends
    // blank columns, so the characters after it keep their place.
    if ((font_byte & kFontBits) == kFastFontBit && !double_struck && pass == 2) {
      kind = kGapBlank;
    } else if (code == kSingleBar) {
      kind = double_struck ? kGapSingleBold : kGapSingle;
    } else if (code == kDoubleBar) {
      kind = double_struck ? kGapDoubleBold : kGapDouble;
    }
    RenderGapColumns(font_byte, width, height, kind);
  }
}

}  // namespace

bool InBoxDownSingle(std::uint8_t code) {
  return std::find(kBoxDownSingle.begin(), kBoxDownSingle.end(), code) != kBoxDownSingle.end();
}

bool InBoxDownDouble(std::uint8_t code) {
  return std::find(kBoxDownDouble.begin(), kBoxDownDouble.end(), code) != kBoxDownDouble.end();
}

std::uint8_t BarMask(int height) {
  return kBarMasks[std::clamp(height, 0, 8)];
}

void RenderGapColumns(FontByte font_byte, int width, int height, int kind) {
  ComposerState& st = Composer;
  st.GraphicsDataFlag = false;
  st.ScaleMode = 1;
  const GapBarPattern* pattern =
      kind == kGapBlank ? nullptr
                        : FindGapBarPattern(kind == kGapDouble || kind == kGapDoubleBold, font_byte,
                                            st.DensityCommand, width);
  // A bar without a pattern for this font, density and width is left blank too, but at full width,
  // so the column count sent ahead still holds.
  if (pattern == nullptr) {
    for (int k = 0; k < width; ++k) EmitColumn(0);
    return;
  }
  const std::uint8_t mask = BarMask(height);
  const bool bold = kind == kGapSingleBold || kind == kGapDoubleBold;
  const FontByte font = font_byte & kFontBits;
  const bool beautiful_double = font == kBeautifulFontBit && (font_byte & kDoubleStrikeBit) != 0;
  const auto at = [pattern](int k) { return pattern->columns[static_cast<std::size_t>(k - 1)]; };
  for (int k = 1; k <= width; ++k) {
    std::uint8_t b = at(k) & mask;
    // Bold widens the stroke by one column to the right. It reads the pattern, not the byte sent
    // before, so the widening does not run on across the cell.
    if (bold && k > 1 && font != kFastFontBit) b = (at(k - 1) | b) & mask;
    // Together with the bold step, a stroke in pattern column 5 alone comes out in columns 5 to 8.
    if (beautiful_double && k > 3) {
      b = (at(k - 2) | b) & mask;
      b = (at(k - 3) | b) & mask;
    }
    EmitColumn(b);
  }
}

void FillVerticalLines(std::string& line) {
  const ComposerState& st = Composer;
  const int extra = FontBytes.InterlineExtra;
  const bool any_box = std::any_of(
      line.begin(), line.end(), [](char c) { return IsBoxDrawing(static_cast<std::uint8_t>(c)); });
  if (!any_box) {
    AdvancePaper(extra);
    return;
  }
  bool any_down = false;
  // Characters are replaced one for one, so the length and the match with CharAttributes stay as
  // they were.
  for (char& c : line) {
    const auto code = static_cast<std::uint8_t>(c);
    if (InBoxDownSingle(code)) {
      c = static_cast<char>(kSingleBar);
      any_down = true;
    } else if (InBoxDownDouble(code)) {
      c = static_cast<char>(kDoubleBar);
      any_down = true;
    } else {
      c = ' ';
    }
  }
  if (!any_down) {
    AdvancePaper(extra);
    return;
  }
  const bool one_pass = st.FontMask == kMaskFast && !st.AnyDouble;
  // With no extra space, or a negative one, nothing is printed or advanced here.
  for (int remaining = extra; remaining > 0;) {
    const int slice = std::min(remaining, 24);
    // An extra of 30 makes slices of 24 and 6 with heights 8 and 2; height 2 gives mask 224, the
    // top three pins.
    const int height = (8 * slice) / 24;
    FillPass(line, 1, height);
    if (!one_pass) {
      AdvancePaper(1);
      FillPass(line, 2, height);
    }
    if (slice - 2 > 0) AdvancePaper(slice - 2);
    remaining -= slice;
  }
}
