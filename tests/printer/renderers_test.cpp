#include "printer/renderers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "printer/composer_state.h"
#include "printer/emit_columns.h"
#include "printer/glyph_columns.h"
#include "tests/support/printer_output_fixture.h"

namespace {

constexpr std::uint8_t kVerticalBar = 179;  // │

TEST(SplitRowsTest, EvenRowsToTheFirstByteOddRowsToTheSecond) {
  struct Case {
    std::uint8_t x, y, even, odd;
  };
  const Case cases[] = {
      {0xAA, 0x55, 0xF0, 0x0F},  // rows 0 2 4 6 and 9 11 13 15
      {0x80, 0x01, 0x80, 0x01},  // row 0 and row 15
      {0x40, 0x02, 0x01, 0x80},  // row 1 (odd, top pin) and row 14 (even, lowest pin)
      {0x00, 0xFF, 0x0F, 0x0F},  // rows 8-15 on the lower four pins
      {0x12, 0x00, 0x10, 0x40},  // rows 3 and 6
  };
  for (const Case& c : cases) {
    const RowSplit split = SplitRows(c.x, c.y);
    EXPECT_EQ(split.even, c.even) << int{c.x} << "," << int{c.y};
    EXPECT_EQ(split.odd, c.odd) << int{c.x} << "," << int{c.y};
  }
}

TEST(ShiftColumnTest, MovesDownAndStretchesBoxStrokes) {
  struct Case {
    const char* name;
    std::uint8_t code;
    GlyphColumn in;
    int kind;
    int shift;
    GlyphColumn out;
  };
  const Case cases[] = {
      {"letter down 3", 'a', {0xFF, 0, 0}, 1, 3, {0x1F, 0xE0, 0}},
      {"letter loses its lowest rows", 'a', {0, 0, 0xFF}, 2, 5, {0, 0, 0x07}},
      {"full bar, 8 rows", kVerticalBar, {0xFF, 0, 0}, 1, 3, {0xFF, 0xFF, 0xFF}},
      {"stroke from the top only", 218, {0xC0, 0, 0}, 1, 3, {0xF8, 0, 0}},
      {"stroke to the bottom only", 192, {0x03, 0, 0}, 1, 1, {0x01, 0xFF, 0xFF}},
      {"16 rows, bottom stroke", kVerticalBar, {0, 0x03, 0}, 2, 5, {0, 0, 0x1F}},
      {"16 rows, no shift", kVerticalBar, {0xFF, 0xFF, 0}, 2, 0, {0xFF, 0xFF, 0xFF}},
      {"beyond the box range", 219, {0xFF, 0xFF, 0}, 2, 0, {0xFF, 0xFF, 0}},
  };
  for (const Case& c : cases) {
    GlyphColumn work = c.in;
    ShiftColumn(c.code, work, c.kind, c.shift);
    EXPECT_EQ(work, c.out) << c.name;
  }
}

class RenderTest : public PrinterOutputTest {
 protected:
  // Renders one character as the composer would within a line.
  Bytes Render(FontByte font_byte, std::uint8_t code, int pass, std::uint8_t density,
               std::uint8_t font_mask) {
    sent.clear();
    ResetComposer();
    Composer.DensityCommand = density;
    Composer.FontMask = font_mask;
    Composer.GraphicsDataFlag = true;
    Composer.CurrentCellWidth = static_cast<std::uint8_t>(LineCellWidth(font_byte, density));
    Composer.CurrentDouble = (font_byte & kDouble) != 0;
    RenderCharacter(font_byte, code, pass);
    return sent;
  }
};

TEST_F(RenderTest, FastSize12SendsEightColumnsTwiceInEachPass) {
  SetFast('a', {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x01, 0x02, 0x04});
  const FontByte bold12 = kFast | kSize12 | kDouble;
  EXPECT_EQ(Render(bold12, 'a', 1, 'Z', 1),
            (Bytes{0x01, 0x01, 0x02, 0x04, 0x04, 0x08, 0x08, 0x10, 0x10, 0x20,  // 2 and 6 once
                   0x40, 0x40, 0x80, 0x80, 0x01, 0x02, 0x02, 0x04, 0x04,        // 9 once
                   0x00}));                                                     // gap
  EXPECT_EQ(Render(bold12, 'a', 2, 'Z', 1),
            (Bytes{0x01, 0x01, 0x02, 0x02, 0x04, 0x08, 0x08, 0x10, 0x10, 0x20,  // 3 and 6 once
                   0x40, 0x40, 0x80, 0x01, 0x01, 0x02, 0x02, 0x04, 0x04,        // 8 once
                   0x00}));                                                     // gap
  // Single strike: pass 2 is a blank cell, sent unscaled with the flag off.
  EXPECT_EQ(Render(kFast | kSize12, 'a', 2, 'Z', 1), Repeat(0, 20));
  EXPECT_TRUE(Composer.GraphicsDataFlag);
}

TEST_F(RenderTest, FastSize10AtZSendsEveryByteTwice) {
  SetFast('A', {0x02, 0x1C, 0x22, 0x48, 0x80, 0x08, 0x80, 0x48, 0x22, 0x1C, 0x02});
  EXPECT_EQ(Render(kFast | kSize10, 'A', 1, 'L', 1),
            (Bytes{0x02, 0x1E, 0x3E, 0x6A, 0xC8, 0x88, 0x88, 0xC8, 0x6A, 0x3E, 0x1E, 0x00}));
  EXPECT_EQ(Render(kFast | kSize10, 'A', 1, 'Z', 3).size(), 24u);
}

TEST_F(RenderTest, VerticalBarBesideTheTypewriterFont) {
  SetFast(kVerticalBar, {0, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0});
  const FontByte bar = kFast | kSize10;
  // Shifted down 3 pins with the top 3 filled, and carried below the head.
  EXPECT_EQ(Render(bar, kVerticalBar, 1, 'L', 5), (Bytes{0, 0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Render(bar, kVerticalBar, 3, 'L', 5), (Bytes{0, 0, 0, 0, 0, 15, 15, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Render(bar, kVerticalBar, 2, 'L', 5), Repeat(0, 12));
  EXPECT_EQ(Render(bar, kVerticalBar, 4, 'L', 5), Repeat(0, 12));
}

TEST_F(RenderTest, FastBaselineBesideTheBeautifulFont) {
  SetFast('g', {0x81, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // rows 0 and 7
  // One pin down: row 7 falls below the head and is printed by pass 3.
  EXPECT_EQ(Render(kFast | kSize17, 'g', 1, 'Z', 3)[0], 0x40);
  EXPECT_EQ(Render(kFast | kSize17, 'g', 3, 'Z', 3)[0], 0x08);
  // Three pins down beside a 24-row font.
  EXPECT_EQ(Render(kFast | kSize17, 'g', 1, 'Z', 7)[0], 0x10);
  EXPECT_EQ(Render(kFast | kSize17, 'g', 3, 'Z', 7)[0], 0x02);
}

TEST_F(RenderTest, BoxCharacterRunsItsLastColumnOnIntoTheGap) {
  SetFast(196, {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10});  // ─
  SetFast('-', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10});
  const Bytes box = Render(kFast | kSize17, 196, 1, 'Z', 1);
  EXPECT_EQ(box, Repeat(0x10, 14));
  const Bytes dash = Render(kFast | kSize17, '-', 1, 'Z', 1);
  EXPECT_EQ(dash, Join({Repeat(0x10, 11), Repeat(0, 3)}));
}

TEST_F(RenderTest, BeautifulSize17ProducesTwentyEightAndSendsFourteen) {
  SetBeautifulColumn('k', 1, 0x80, 0);   // row 0: even bit 7
  SetBeautifulColumn('k', 2, 0x20, 0);   // row 2: even bit 6
  SetBeautifulColumn('k', 3, 0x08, 0);   // row 4: even bit 5
  SetBeautifulColumn('k', 24, 0, 0x02);  // row 14: even bit 0
  const Bytes cell = Render(kBeautiful | kSize17, 'k', 1, 'Z', 2);
  Bytes expected = {0x80, 0x60};  // column 1 alone, then 2 with 3
  expected.resize(12, 0);         // columns 4 to 23 in pairs
  expected.push_back(0x01);       // column 24 with gap column 1
  expected.push_back(0x00);       // gap columns 2 and 3; gap column 4 is dropped
  EXPECT_EQ(cell, expected);
}

TEST_F(RenderTest, BeautifulDoubleStrikeAtSize17RepeatsColumns20To22InTheGap) {
  SetBeautifulColumn('k', 21, 0x80, 0);  // row 0: even bit 7
  // Emboldened over columns 21 to 24; the gap repeats column 21 in its second
  // column, which pairs with the third; the fourth is dropped.
  Bytes expected(10, 0);
  expected.insert(expected.end(), {0x80,    // columns 20 and 21
                                   0x80,    // 22 and 23
                                   0x80,    // 24 and gap column 1
                                   0x80});  // gap columns 2 and 3
  EXPECT_EQ(Render(kBeautiful | kSize17 | kDouble, 'k', 1, 'Z', 2), expected);
  // Single strike: nothing after column 21.
  Bytes single(10, 0);
  single.insert(single.end(), {0x80, 0, 0, 0});
  EXPECT_EQ(Render(kBeautiful | kSize17, 'k', 1, 'Z', 2), single);
}

TEST_F(RenderTest, BeautifulPassesTakeEvenAndOddRows) {
  for (int k = 1; k <= 24; ++k) SetBeautifulColumn('k', k, 0xAA, 0x55);
  EXPECT_EQ(Render(kBeautiful | kSize10, 'k', 1, 'Z', 2), Repeat(0xF0, 24));
  EXPECT_EQ(Render(kBeautiful | kSize10, 'k', 2, 'Z', 2), Repeat(0x0F, 24));
  // Beside a 24-row font the glyph moves 5 rows down: row 14 onto row 19.
  EXPECT_EQ(Render(kBeautiful | kSize10, 'k', 3, 'Z', 6)[0], 0x0E);  // rows 16, 18, 20
}

TEST_F(RenderTest, BeautifulSize12FoldsItsOuterColumns) {
  SetBeautifulColumn('k', 1, 0x80, 0);  // folded into column 3
  SetBeautifulColumn('k', 2, 0x20, 0);  // folded into column 3
  SetBeautifulColumn('k', 3, 0x08, 0);
  SetBeautifulColumn('k', 22, 0x02, 0);
  SetBeautifulColumn('k', 23, 0, 0x80);  // folded into column 22
  SetBeautifulColumn('k', 24, 0, 0x20);  // folded into column 22
  Bytes expected = {0xE0};
  expected.resize(19, 0);
  expected.push_back(0x1C);
  EXPECT_EQ(Render(kBeautiful | kSize12, 'k', 1, 'Z', 2), expected);
}

TEST_F(RenderTest, TypewriterDoubleStrikeRepeatsTheLastColumnInTheGap) {
  for (int slot = 1; slot <= 9; ++slot) SetTypewriterSlot('m', slot, 0, 0, 0);
  SetTypewriterSlot('m', 1, 0x80, 0, 0);  // row 0
  SetTypewriterSlot('m', 8, 0, 0, 0x80);  // row 16
  SetTypewriterSlot('m', 9, 0x20, 0, 0);  // row 2
  EXPECT_EQ(Render(kTypewriter | kSize10 | kDouble, 'm', 1, 'L', 4),
            (Bytes{0x80, 0x80, 0, 0, 0, 0, 0, 0, 0x40,  // each column ORed with its left one
                   0x40, 0, 0}));                       // column 9 again, then blank
  EXPECT_EQ(Render(kTypewriter | kSize10 | kDouble, 'm', 3, 'L', 4),
            (Bytes{0, 0, 0, 0, 0, 0, 0, 0x08, 0x08, 0, 0, 0}));
  // Size 17: two columns back, and the gap repeats columns 8 and 9.
  EXPECT_EQ(Render(kTypewriter | kSize17 | kDouble, 'm', 1, 'Z', 4),
            (Bytes{0x80, 0x80, 0x80, 0, 0, 0, 0, 0, 0x40,  // ORed with two to the left
                   0x00, 0x40, 0, 0, 0}));                 // gap: columns 8 and 9
}

TEST_F(RenderTest, HandwrittenSize12SendsExactlyTwentyBytes) {
  SetHandwrittenSlot(false, 'p', 1, 0x80, 0, 0);  // lost
  SetHandwrittenSlot(false, 'p', 2, 0x20, 0, 0);  // merged into column 3
  SetHandwrittenSlot(false, 'p', 3, 0x08, 0, 0);
  SetHandwrittenSlot(false, 'p', 22, 0x02, 0, 0);
  SetHandwrittenSlot(false, 'p', 23, 0, 0x80, 0);  // lost
  SetHandwrittenSlot(false, 'p', 24, 0, 0x20, 0);  // lost
  Bytes single = {0x60};
  single.resize(19, 0);
  single.push_back(0x10);
  EXPECT_EQ(Render(kHandwritten | kSize12, 'p', 1, 'Z', 4), single);
  // Double strike: the normal table, ORed with the pass byte two columns back.
  Bytes bold = {0x60, 0x00, 0x60};
  bold.resize(19, 0);
  bold.push_back(0x10);
  EXPECT_EQ(Render(kHandwritten | kSize12 | kDouble, 'p', 1, 'Z', 4), bold);
}

TEST_F(RenderTest, HandwrittenUsesTheBoldTableForDoubleStrike) {
  SetHandwrittenSlot(false, 'p', 5, 0x80, 0, 0);
  SetHandwrittenSlot(true, 'p', 5, 0xA0, 0, 0);
  EXPECT_EQ(Render(kHandwritten | kSize10, 'p', 1, 'Z', 4)[4], 0x80);
  EXPECT_EQ(Render(kHandwritten | kSize10 | kDouble, 'p', 1, 'Z', 4)[4], 0xC0);
  // Size 5 at "Z" always draws from the bold table, each byte twice.
  const Bytes large = Render(kHandwritten | kSize5, 'p', 1, 'Z', 4);
  ASSERT_EQ(large.size(), 48u);
  EXPECT_EQ(large[8], 0xC0);
  EXPECT_EQ(large[9], 0xC0);
  // Size 5 at "L", double struck: ORed with the byte one column back.
  const Bytes l_bold = Render(kHandwritten | kSize5 | kDouble, 'p', 1, 'L', 4);
  EXPECT_EQ(l_bold[4], 0xC0);
  EXPECT_EQ(l_bold[5], 0xC0);
  EXPECT_EQ(l_bold[6], 0x00);
}

// Every font, size and strike at every density the line rule allows, with
// every mix of fonts on the line, over every character code: each pass sends
// exactly the cell width.
TEST_F(RenderTest, EveryCellSendsExactlyItsWidthInEveryPass) {
  std::mt19937 random(216);
  for (std::uint8_t& b : Glyphs()) b = static_cast<std::uint8_t>(random());
  struct FontCase {
    FontByte font;
    std::uint8_t mask_bit;
  };
  const FontCase fonts[] = {{kFast, 1}, {kBeautiful, 2}, {kTypewriter, 4}, {kHandwritten, 4}};
  int cells = 0;
  for (const FontCase& font : fonts) {
    for (FontByte size = 0; size < 4; ++size) {
      for (const FontByte strike : {FontByte{0}, kDouble}) {
        const FontByte font_byte = static_cast<FontByte>(font.font | size | strike);
        // "L" only where nothing on the character itself asks for 240 dots.
        const bool l_allowed = (font.font == kFast && size >= 2) ||
                               (font.font == kTypewriter && size >= 1) ||
                               (font.font == kHandwritten && size == 3);
        for (const std::uint8_t density : {std::uint8_t{'L'}, std::uint8_t{'Z'}}) {
          if (density == 'L' && !l_allowed) continue;
          for (std::uint8_t mask = 1; mask <= 7; ++mask) {
            if ((mask & font.mask_bit) == 0) continue;
            if (density == 'L' && (mask & 2) != 0) continue;  // beautiful forces "Z"
            for (int pass = 1; pass <= 4; ++pass) {
              for (int code = 0; code < 256; ++code) {
                const Bytes cell =
                    Render(font_byte, static_cast<std::uint8_t>(code), pass, density, mask);
                ASSERT_EQ(static_cast<int>(cell.size()), LineCellWidth(font_byte, density))
                    << "font byte " << int{font_byte} << " density " << density << " mask "
                    << int{mask} << " pass " << pass << " code " << code;
                ASSERT_TRUE(Composer.GraphicsDataFlag);
                ++cells;
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(cells, 0);
}

}  // namespace
