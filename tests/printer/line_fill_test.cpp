/*
 * Checks how vertical frame strokes are carried down through the extra space below a printed line,
 * byte by byte as the printer receives them. Most tests set the extra spacing, call Fill to
 * prepare the composer state and run the fill, then compare the captured bytes with a hand-built
 * stream. The rest render single gap cells, look into the bar pattern table, or compose a whole
 * line to see the fill follow the normal passes. Composer, FontBytes and PrinterOutput are global,
 * so state has to be set up before each call that reads it.
 */
#include "printer/line_fill.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program_state.h"
#include "printer/composer.h"
#include "printer/composer_state.h"
#include "printer/emit_columns.h"
#include "printer/gap_bar_patterns.h"
#include "tests/support/printer_output_fixture.h"

namespace {

// The first three characters have a stroke running down and so need a fill; the last three do not.
constexpr char kBar = '\xB3';          // │
constexpr char kDoubleBar = '\xBA';    // ║
constexpr char kCross = '\xC5';        // ┼
constexpr char kBottomLeft = '\xC0';   // └
constexpr char kHorizontal = '\xC4';   // ─
constexpr char kBottomRight = '\xD9';  // ┘

// FontBytes.InterlineExtra is not an argument of Fill: each test sets it beforehand and relies on
// it surviving the reset there.
class LineFillTest : public PrinterOutputTest {
 protected:
  // Runs the fill alone, after a line survey as the composer makes it.
  void Fill(std::string line, const std::vector<FontByte>& font_bytes, std::uint8_t density,
            std::uint8_t font_mask, bool any_double) {
    // The reset comes first, so that the fill sees the values assigned below.
    ResetComposer();
    Composer.DensityCommand = density;
    Composer.FontMask = font_mask;
    Composer.AnyDouble = any_double;
    int total = 0;
    for (std::size_t i = 0; i < font_bytes.size(); ++i) {
      // Character attributes count from 1, so the first character's font byte goes to index 1. The
      // caller passes one font byte per character.
      FontBytes.CharAttributes[i + 1] = font_bytes[i];
      total += LineCellWidth(font_bytes[i], density);
    }
    // The total becomes the column count in the graphics header: four fast cells of 12 columns at
    // density L give 48, sent as 48, 0.
    Composer.TotalColumns = static_cast<std::uint16_t>(total);
    // Cleared after the setup, so that only bytes of the fill itself are compared.
    sent.clear();
    FillVerticalLines(line);
    // The fill rewrites the line in place, and the copy lets a test see the result.
    filled = line;
  }
  std::string filled;
};

// The line is reduced to its downward strokes even when nothing is sent: the letter becomes a
// blank and the cross a plain bar.
TEST_F(LineFillTest, NoExtraMeansNoFillAndNoFurtherAdvance) {
  FontBytes.InterlineExtra = 0;
  const FontByte fast = kFast | kSize10;
  Fill(std::string{kBar, 'a', kCross}, {fast, fast, fast}, 'L', 1, false);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(filled, (std::string{kBar, ' ', kBar}));
}

TEST_F(LineFillTest, FastLineAtStandardSpacingGetsOneFillPass) {
  FontBytes.InterlineExtra = 12;
  const FontByte fast = kFast | kSize10;
  Fill(std::string{kBar, 'a', 'b', kBar}, {fast, fast, fast, fast}, 'L', 1, false);
  // A pin is 3/216 inch, so a slice of 12 spans 12 / 3 = 4 pin steps and takes 4 + 1 = 5 pins:
  // binary 11111000, or 248.
  const Bytes bar = {0, 0, 0, 0, 0, 248, 248, 0, 0, 0, 0, 0};  // columns 6-7, 5 pins
  const Bytes expected = Join({
      Advance(0),         // carriage return only
      {SP},               // a space
      {ESC, 'L', 48, 0},  // 48 columns at 120 dots per inch
      bar,                // │
      Repeat(0, 24),      // a b
      bar,                // │
      Advance(10),        // the rest of the slice
  });
  EXPECT_EQ(sent, expected);
}

// The extra 60 splits into 24 + 24 + 12. A full slice would need 24 / 3 + 1 = 9 pins, so it uses
// all eight (255). The closing advance is the slice less 2: 22 or 10.
TEST_F(LineFillTest, TypewriterLineAtWideSpacingFillsThreeSlices) {
  FontBytes.InterlineExtra = 60;
  const FontByte typewriter = kTypewriter | kSize10;
  Fill(std::string{kDoubleBar}, {typewriter}, 'L', 4, false);
  const Bytes full = {0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0};       // ║ columns 3 and 7
  const Bytes short_bar = {0, 0, 248, 0, 0, 0, 248, 0, 0, 0, 0, 0};  // 12/216: 5 pins
  const Bytes header = {SP, ESC, 'L', 12, 0};
  const Bytes expected = Join({
      Advance(0),  header,     full,             // slice 24, pass 1
      Advance(1),  Advance(0), header,    full,  // pass 2, 1/216 lower
      Advance(22),                               // rest of the slice
      Advance(0),  header,     full,             // slice 24
      Advance(1),  Advance(0), header,    full,      Advance(22),
      Advance(0),  header,     short_bar,  // slice 12
      Advance(1),  Advance(0), header,    short_bar, Advance(10),
  });
  EXPECT_EQ(sent, expected);
}

// Without a stroke to continue, the whole 30 goes out as one advance, neither sliced nor preceded
// by graphics.
TEST_F(LineFillTest, LinesWithoutDownwardStrokesGetThePlainAdvance) {
  FontBytes.InterlineExtra = 30;
  const FontByte fast = kFast | kSize10;
  struct Case {
    const char* name;
    std::string line;
  };
  const Case cases[] = {
      {"bottom edge", std::string{kBottomLeft, kHorizontal, kHorizontal, kBottomRight}},
      {"shading", "\xB0\xB1\xB2"},
      {"blocks", "\xDB\xDC\xDF"},
      {"text", "abc"},
  };
  for (const Case& c : cases) {
    Fill(c.line, std::vector<FontByte>(c.line.size(), fast), 'L', 1, false);
    EXPECT_EQ(sent, Advance(30)) << c.name;
  }
}

// Both cells stay in the header's 48 columns in pass 2. The fast cell is sent as 24 zeros, which
// keeps the beautiful bar in its place.
TEST_F(LineFillTest, SingleStruckFastCharactersAreBlankInTheSecondPass) {
  FontBytes.InterlineExtra = 3;
  const FontByte fast = kFast | kSize10;
  const FontByte beautiful = kBeautiful | kSize10;
  Fill(std::string{kBar, kBar}, {fast, beautiful}, 'Z', 3, false);
  // Slice 3: h = 1, two pins; then 1 + 1.
  const Bytes fast_bar = Join({Repeat(0, 10), {192, 192, 192, 192}, Repeat(0, 10)});
  const Bytes beautiful_bar = Join({Repeat(0, 11), {192}, Repeat(0, 12)});
  const Bytes header = {SP, ESC, 'Z', 48, 0};
  const Bytes expected = Join({
      Advance(0), header, fast_bar, beautiful_bar,                   // pass 1
      Advance(1), Advance(0), header, Repeat(0, 24), beautiful_bar,  // pass 2
      Advance(1),                                                    // slice 3 - 2
  });
  EXPECT_EQ(sent, expected);
}

TEST(RenderGapColumnsTest, BoldBarsWidenTowardTheLeft) {
  platform::ResetProgramState();
  Bytes sent;
  // The sink refers to the local vector, so it must not be called once this test has returned.
  PrinterOutput.ByteSink = [&sent](std::uint8_t b) { sent.push_back(b); };
  struct Case {
    const char* name;
    FontByte font_byte;
    std::uint8_t density;
    int width;
    int height;
    int kind;
    std::vector<int> bar_columns;  // 1-based columns that carry the mask
    std::uint8_t mask;
  };
  // Height h sets the top h + 1 pins, at most eight: 0 gives 128, 2 gives 224, 4 gives 248 and 8
  // gives 255. The bold fast bar keeps columns 6 and 7 of the plain one, while the typewriter bar
  // gains column 6 beside 5.
  const Case cases[] = {
      {"blank", kTypewriter | kSize10, 'L', 12, 8, kGapBlank, {}, 0},
      {"typewriter single", kTypewriter | kSize10, 'L', 12, 8, kGapSingle, {5}, 255},
      {"typewriter bold", kTypewriter | kSize10 | kDouble, 'L', 12, 8, kGapSingleBold, {5, 6}, 255},
      {"fast bold stays", kFast | kSize10 | kDouble, 'L', 12, 2, kGapSingleBold, {6, 7}, 224},
      {"beautiful double struck",
       kBeautiful | kSize10 | kDouble,
       'Z',
       24,
       0,
       kGapSingleBold,
       {12, 13, 14, 15},
       128},
      {"handwritten double", kHandwritten | kSize5, 'Z', 48, 4, kGapDouble, {15, 16, 31, 32}, 248},
  };
  for (const Case& c : cases) {
    sent.clear();
    Composer.DensityCommand = c.density;
    RenderGapColumns(c.font_byte, c.width, c.height, c.kind);
    Bytes expected(static_cast<std::size_t>(c.width), 0);
    for (int k : c.bar_columns) expected[static_cast<std::size_t>(k - 1)] = c.mask;
    EXPECT_EQ(sent, expected) << c.name;
    // The composer is not reset between cases, so whatever a render leaves in these two fields
    // would reach the next one.
    EXPECT_FALSE(Composer.GraphicsDataFlag);
    EXPECT_EQ(Composer.ScaleMode, 1);
  }
  platform::ResetProgramState();
}

TEST(GapBarPatternsTest, EveryPatternIsAsWideAsItsCellAndOnlyZeroOr255) {
  // The widths repeat every eight entries, so entry 9 is checked against widths[1], which is 10.
  const int widths[] = {7, 10, 12, 24, 14, 20, 24, 48};
  for (std::size_t i = 0; i < GapBarPatterns.size(); ++i) {
    const GapBarPattern& pattern = GapBarPatterns[i];
    EXPECT_EQ(pattern.width, widths[i % 8]) << i;
    int bars = 0;
    for (std::size_t k = 0; k < pattern.columns.size(); ++k) {
      const std::uint8_t b = pattern.columns[k];
      EXPECT_TRUE(b == 0 || b == 255) << i;
      // The column array can be longer than the cell, and the unused tail must stay zero.
      if (k >= static_cast<std::size_t>(pattern.width)) {
        EXPECT_EQ(b, 0) << i;
      }
      if (b == 255) ++bars;
    }
    EXPECT_GT(bars, 0) << i;
  }
}

// The first argument selects the double bar. A null result means that no pattern fits the font,
// density and width together, so the pointer is checked before use.
TEST(GapBarPatternsTest, LookUpByFontDensityAndWidth) {
  const GapBarPattern* fast_double = FindGapBarPattern(true, kFast | kSize5, 'Z', 48);
  ASSERT_NE(fast_double, nullptr);
  for (int k = 1; k <= 48; ++k) {
    const bool bar = (k >= 17 && k <= 23) || (k >= 29 && k <= 35);
    EXPECT_EQ(fast_double->columns[static_cast<std::size_t>(k - 1)], bar ? 255 : 0) << k;
  }
  const GapBarPattern* hand_l = FindGapBarPattern(false, kHandwritten | kSize5, 'L', 24);
  ASSERT_NE(hand_l, nullptr);
  // Under the stroke of column 12, which an "L" cell of 24 sends unscaled.
  for (int k = 1; k <= 24; ++k) {
    EXPECT_EQ(hand_l->columns[static_cast<std::size_t>(k - 1)], k == 12 ? 255 : 0) << k;
  }
  EXPECT_EQ(FindGapBarPattern(false, kSize5, 'L', 24), nullptr);  // no font
  EXPECT_EQ(FindGapBarPattern(false, kFast, 'L', 14), nullptr);   // no such cell at "L"
}

// The glyph sets only column 6, but the composed cell prints columns 6 and 7, exactly where the
// fill puts its bar, so the stroke continues without a sideways step.
TEST_F(LineFillTest, ComposedFrameLineRunsItsFillAfterThePasses) {
  FontBytes.InterlineExtra = 12;
  SetFast(179, {0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0});
  const FontByte fast = kFast | kSize10;
  Compose(std::string{kBar}, {fast});
  const Bytes bar_cell = {0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0};
  const Bytes expected = Join({
      {ESC, '%', NUL, NUL},  // own characters (a box character makes the line mixed)
      {ESC, '3', NUL, SP},   // pass 1
      {ESC, 'L', 12, 0},     // one cell
      bar_cell,              // │
      Advance(11),
      Advance(13),  // the line's height
      Advance(0),
      {SP, ESC, 'L', 12, 0},                     // fill pass
      {0, 0, 0, 0, 0, 248, 248, 0, 0, 0, 0, 0},  // bar of 5 pins
      Advance(10),                               // rest of the slice
  });
  EXPECT_EQ(sent, expected);
}

}  // namespace
