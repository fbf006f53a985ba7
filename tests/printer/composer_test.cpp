#include "printer/composer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "printer/composer_state.h"
#include "printer/emit_columns.h"
#include "tests/support/printer_output_fixture.h"

namespace {

class ComposerTest : public PrinterOutputTest {
 protected:
  void SetUp() override {
    PrinterOutputTest::SetUp();
    // Glyphs whose columns are easy to follow through the scaling.
    SetFast('a', {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80, 0x01, 0x02, 0x04});
    SetFast('b', {0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x11});
    SetFast('c', {0, 0, 0, 0, 0, 0x3C, 0, 0, 0, 0, 0});
  }
};

TEST_F(ComposerTest, AdvancePaperSendsFillerAroundTheSpacingCommands) {
  AdvancePaper(2);
  const Bytes expected = Join({
      Repeat(NUL, 15),  // filler
      {ESC, '3', NUL},  // line spacing 0
      {CR},             // carriage return
      {ESC, '3', 2},    // line spacing 2/216 inch
      {LF},             // paper moves 2/216 inch
      Repeat(NUL, 90),  // filler
  });
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(sent.size(), 113u);
}

TEST_F(ComposerTest, AdvancePaperSendsTheAdvanceAsOneByte) {
  AdvancePaper(300);
  ASSERT_EQ(sent.size(), 113u);
  EXPECT_EQ(sent[21], 300 % 256);
}

TEST_F(ComposerTest, TextPathSendsCharactersAndRemembersThePitch) {
  PrintSettings.PrinterType = 0;
  FontBytes.InterlineExtra = 12;
  const FontByte standard = kFast | kSize10;
  Compose("abc", {standard, standard, standard});
  const Bytes first_line = {
      ESC, '%', 1,   NUL, SP,  // downloaded character set, then a space
      ESC, '6',                // codes 128 to 159 printable
      ESC, '!', 8,             // emphasized pica (size 10)
      'a', 'b', 'c',           // the text
      ESC, '3', 36,  CR,  LF,  // line spacing 24 + 12, carriage return, line feed
  };
  EXPECT_EQ(sent, first_line);
  EXPECT_EQ(LastTextMode, standard);

  sent.clear();
  Compose("abc", {standard, standard, standard});
  const Bytes second_line = {
      ESC, '%', 1,   NUL, SP,  // downloaded character set, then a space
      ESC, '6',                // codes 128 to 159 printable
      'a', 'b', 'c',           // the text, the pitch already set
      ESC, '3', 36,  CR,  LF,  // line spacing, carriage return, line feed
  };
  EXPECT_EQ(sent, second_line);
}

// Regression: a control code in a fast-font line went to an Epson printer as
// a character, so the printer obeyed it (here ESC "@", a reset); DEL went as
// well, and an FX prints nothing for it.
TEST_F(ComposerTest, ControlCodesInAFastLineAreDrawnNotObeyed) {
  PrintSettings.PrinterType = 0;
  const FontByte standard = kFast | kSize10;
  for (const std::string& line : {std::string("a\x1B@b"), std::string("ab\x7F\x7F")}) {
    SCOPED_TRACE(static_cast<int>(line[2]));
    sent.clear();
    Compose(line, {standard, standard, standard, standard});
    const Bytes graphic_start = {
        ESC, '%', NUL, NUL,  // the printer's own characters: the graphic path
        ESC, '3', NUL, SP,   // pass 1: no line spacing, a space
        ESC, 'L', 48,  0,    // four cells of 12 columns at 120 dots per inch
    };
    ASSERT_GE(sent.size(), graphic_start.size());
    EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 12), graphic_start);
    EXPECT_EQ(LastTextMode, 255);
  }
}

TEST_F(ComposerTest, TextPathPitchCommandsBySize) {
  PrintSettings.PrinterType = 0;
  struct Case {
    FontByte size;
    std::uint8_t pitch;
  };
  const Case cases[] = {{kSize17, 4}, {kSize12, 1}, {kSize10, 8}, {kSize5, 40}};
  for (const Case& c : cases) {
    sent.clear();
    Compose("a", {static_cast<FontByte>(kFast | c.size)});
    const Bytes expected = {
        ESC, '%', 1,       NUL, SP,  // downloaded character set
        ESC, '6',                    // upper codes printable
        ESC, '!', c.pitch,           // master select of the size
        'a',                         // text
        ESC, '3', 24,      CR,  LF,  // spacing 24, CR, LF
    };
    EXPECT_EQ(sent, expected) << "size code " << int{c.size};
  }
}

TEST_F(ComposerTest, GraphicPrinterDrawsTheFastFontAt120DotsPerInch) {
  PrintSettings.PrinterType = 1;
  FontBytes.InterlineExtra = 12;
  const FontByte standard = kFast | kSize10;
  Compose("abc", {standard, standard, standard});
  const Bytes expected = Join({
      {ESC, '%', NUL, NUL},  // the printer's own characters
      {ESC, '3', NUL, SP},   // pass 1: no line spacing, a space
      {ESC, 'L', 36, 0},     // 36 columns at 120 dots per inch
      {0x01, 0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81, 0x03, 0x06, 0},  // a, ORed left
      {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0},                          // b
      {0, 0, 0, 0, 0, 0x3C, 0x3C, 0, 0, 0, 0, 0},                             // c
      Advance(11),  // down to the end of the head
      Advance(13),  // the rest of the line's height
      Advance(12),  // interline extra
  });
  EXPECT_EQ(sent, expected);
  EXPECT_EQ(LastTextMode, 255);
}

TEST_F(ComposerTest, EpsonPrinterTakesTheGraphicPathForMixedLines) {
  PrintSettings.PrinterType = 0;
  const FontByte fast = kFast | kSize10;
  Compose("ab", {fast, kBeautiful | kSize10});
  ASSERT_GE(sent.size(), 12u);
  const Bytes head(sent.begin(), sent.begin() + 12);
  const Bytes expected = {
      ESC, '%', NUL, NUL,  // the printer's own characters: graphic path
      ESC, '3', NUL, SP,   // pass 1
      ESC, 'Z', 48,  0,    // one beautiful character: 240 dots per inch, cells doubled
  };
  EXPECT_EQ(head, expected);
  // The fast cell at "Z": every byte twice, one pin lower for the beautiful baseline.
  const Bytes a_cell(sent.begin() + 12, sent.begin() + 36);
  const Bytes a_expected = {0x00, 0x00, 0x01, 0x01, 0x03, 0x03, 0x06, 0x06, 0x0C, 0x0C, 0x18, 0x18,
                            0x30, 0x30, 0x60, 0x60, 0x40, 0x40, 0x01, 0x01, 0x03, 0x03, 0,    0};
  EXPECT_EQ(a_cell, a_expected);
}

TEST_F(ComposerTest, BoxDrawingCharacterMakesTheLineMixed) {
  PrintSettings.PrinterType = 0;
  const FontByte fast = kFast | kSize10;
  Compose("a\xB3", {fast, fast});
  ASSERT_GE(sent.size(), 4u);
  EXPECT_EQ(Bytes(sent.begin(), sent.begin() + 4), (Bytes{ESC, '%', NUL, NUL}));
}

TEST_F(ComposerTest, HandwrittenSize5StaysAt120UntilASize17TypewriterJoins) {
  const FontByte hand5 = kHandwritten | kSize5;
  Compose("ab", {hand5, hand5});
  ASSERT_GE(sent.size(), 12u);
  EXPECT_EQ(Bytes(sent.begin() + 4, sent.begin() + 12),
            (Bytes{ESC, '3', NUL, SP,   // pass 1
                   ESC, 'L', 48, 0}));  // two cells of 24 at 120 dots per inch

  sent.clear();
  Compose("abc", {hand5, hand5, kTypewriter | kSize17});
  ASSERT_GE(sent.size(), 12u);
  EXPECT_EQ(Bytes(sent.begin() + 4, sent.begin() + 12),
            (Bytes{ESC, '3', NUL, SP,    // pass 1
                   ESC, 'Z', 110, 0}));  // 48 + 48 + 14 columns at 240
}

TEST_F(ComposerTest, LeadingFormFeedGoesFirstAndEachCharacterKeepsItsFont) {
  PrintSettings.PrinterType = 0;
  const FontByte fast = kFast | kSize10;
  Compose(
      "\x0C"
      "ab",
      {kBeautiful, fast, fast});
  const Bytes expected = {
      12,                     // form feed
      ESC, '%', 1,  NUL, SP,  // text path: the form feed's attribute went with it
      ESC, '6',               // upper codes printable
      ESC, '!', 8,            // pica
      'a', 'b',               // text
      ESC, '3', 24, CR,  LF,  // spacing, CR, LF
  };
  EXPECT_EQ(sent, expected);
}

TEST_F(ComposerTest, DoubleStruckFastCharacterForcesTwoPasses) {
  const FontByte single = kFast | kSize10;
  const FontByte bold = kFast | kSize10 | kDouble;
  Compose("ab", {single, bold});
  const Bytes a_pass1 = {0x01, 0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81, 0x03, 0x06, 0};
  const Bytes b_cell = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x11, 0};
  const Bytes expected = Join({
      {ESC, '%', NUL, NUL},  // own characters
      {ESC, '3', NUL, SP},   // pass 1
      {ESC, 'L', 24, 0},     // 24 columns
      a_pass1,               // a
      b_cell,                // b
      Advance(1),            // 1/216 inch down
      {ESC, '3', NUL, SP},   // pass 2
      {ESC, 'L', 24, 0},     // 24 columns
      Repeat(0, 12),         // a is single struck: blank in pass 2
      b_cell,                // b printed again, 1/216 lower
      Advance(11),           // rest of the head
      Advance(13),           // rest of the line
      Advance(0),            // no interline extra
  });
  EXPECT_EQ(sent, expected);
}

TEST_F(ComposerTest, LineHeightsOfTheFontMixes) {
  struct Case {
    const char* name;
    std::vector<FontByte> font_bytes;
    std::vector<int> advances;
  };
  const FontByte fast = kFast | kSize10;
  const Case cases[] = {
      {"fast", {fast, fast}, {11, 13, 0}},
      {"fast with double strike", {fast, fast | kDouble}, {1, 11, 13, 0}},
      {"beautiful", {kBeautiful, kBeautiful | kDouble}, {1, 11, 13, 0}},
      {"fast and beautiful", {fast, kBeautiful}, {1, 11, 1, 13, 0}},
      {"typewriter", {kTypewriter | kSize10, fast}, {1, 11, 1, 23, 0}},
      {"handwritten", {kHandwritten | kSize10}, {1, 11, 1, 23, 0}},
  };
  for (const Case& c : cases) {
    sent.clear();
    Compose(std::string(c.font_bytes.size(), 'a'), c.font_bytes);
    // Every advance starts with 15 NUL and ESC "3" NUL CR ESC "3".
    std::vector<int> advances;
    for (std::size_t i = 0; i + 113 <= sent.size(); ++i) {
      if (Bytes(sent.begin() + i, sent.begin() + i + 113) == Advance(sent[i + 21])) {
        advances.push_back(sent[i + 21]);
        i += 112;
      }
    }
    EXPECT_EQ(advances, c.advances) << c.name;
  }
}

TEST_F(ComposerTest, TotalColumnsAreSentLowByteFirst) {
  // 15 handwritten size-12 cells of 20 columns: 300 = 44 + 1 x 256.
  const std::vector<FontByte> font_bytes(15, kHandwritten | kSize12);
  Compose(std::string(15, 'a'), font_bytes);
  ASSERT_GE(sent.size(), 12u);
  EXPECT_EQ(Bytes(sent.begin() + 8, sent.begin() + 12), (Bytes{ESC, 'Z', 44, 1}));
}

TEST_F(ComposerTest, EmptyLineAdvancesBelowAnyPrintedLine) {
  Compose("", {});
  const Bytes expected = Join({
      {ESC, '%', NUL, NUL},  // own characters
      {ESC, '3', NUL, SP},   // pass 3 header
      {ESC, 'L', 0, 0},      // no columns
      Advance(1),            // between passes 3 and 4
      {ESC, '3', NUL, SP},   // pass 4 header
      {ESC, 'L', 0, 0},      // no columns
      Advance(13),           // end of the line
      Advance(0),            // interline extra
  });
  EXPECT_EQ(sent, expected);
}

TEST_F(ComposerTest, CharacterWithoutFontSendsABlankCellOfItsWidth) {
  // A font byte with no font bit (only an edited settings file could make
  // one) must not leave the announced column count unfilled.
  Compose("ab", {kFast | kSize10, kSize10});
  const Bytes expected = Join({
      {ESC, '%', NUL, NUL},                                                   // own characters
      {ESC, '3', NUL, SP},                                                    // pass 1
      {ESC, 'L', 24, 0},                                                      // two cells of 12
      {0x01, 0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81, 0x03, 0x06, 0},  // a
      Repeat(0, 12),                                                          // no font: blank
      Advance(11),
      Advance(13),
      Advance(0),
  });
  EXPECT_EQ(sent, expected);
}

// Reads a graphic line's stream back as the printer would: the character set
// command, pass headers each followed by exactly the columns they announce,
// paper advances, fill passes. False at the first byte that fits none.
bool ReadGraphicLine(const Bytes& stream, std::uint16_t total_columns, std::string& error) {
  std::size_t at = 0;
  auto starts_with = [&](const Bytes& piece) {
    return stream.size() - at >= piece.size() &&
           std::equal(piece.begin(), piece.end(), stream.begin() + static_cast<long>(at));
  };
  auto image = [&]() {
    if (stream.size() - at < 4 || stream[at] != ESC ||
        (stream[at + 1] != 'L' && stream[at + 1] != 'Z'))
      return false;
    const int columns = stream[at + 2] + 256 * stream[at + 3];
    if (columns != total_columns || stream.size() - at - 4 < static_cast<std::size_t>(columns))
      return false;
    at += 4 + static_cast<std::size_t>(columns);
    return true;
  };
  if (!starts_with({ESC, '%', NUL, NUL})) {
    error = "no character set command";
    return false;
  }
  at += 4;
  while (at < stream.size()) {
    if (starts_with({ESC, '3', NUL, SP})) {
      at += 4;
      if (!image()) break;
    } else if (stream.size() - at >= 113 && starts_with(Advance(stream[at + 21]))) {
      const bool carriage_return_only = stream[at + 21] == 0;
      at += 113;
      if (carriage_return_only && at < stream.size() && stream[at] == SP) {
        ++at;  // a fill pass
        if (!image()) break;
      }
    } else {
      break;
    }
  }
  if (at != stream.size()) {
    error = "unexpected bytes at " + std::to_string(at) + " of " + std::to_string(stream.size());
    return false;
  }
  return true;
}

TEST_F(ComposerTest, EveryPassAndFillPassCarriesTheColumnsItAnnounces) {
  std::mt19937 random(1991);
  for (std::uint8_t& b : Glyphs()) b = static_cast<std::uint8_t>(random());
  const FontByte fonts[] = {kFast, kBeautiful, kTypewriter, kHandwritten};
  for (int trial = 0; trial < 300; ++trial) {
    const int length = 1 + static_cast<int>(random() % 255);
    std::string line;
    std::vector<FontByte> font_bytes;
    // Mostly one or two fonts per line, so that "L" lines occur as well.
    const FontByte first = fonts[random() % 4];
    const FontByte second = fonts[random() % 4];
    for (int i = 0; i < length; ++i) {
      line.push_back(static_cast<char>(random() % 3 == 0 ? 179 + random() % 40 : random() % 256));
      const FontByte font = random() % 8 == 0 ? second : first;
      font_bytes.push_back(
          static_cast<FontByte>(font | (random() % 4) | (random() % 6 == 0 ? kDouble : 0)));
    }
    if (line[0] == '\x0C') line[0] = 'x';
    FontBytes.InterlineExtra = static_cast<std::int16_t>(random() % 105);
    sent.clear();
    Compose(line, font_bytes);
    std::string error;
    EXPECT_TRUE(ReadGraphicLine(sent, Composer.TotalColumns, error))
        << "trial " << trial << ": " << error;
  }
}

class EmitColumnsTest : public PrinterOutputTest {};

TEST_F(EmitColumnsTest, ScaleModes) {
  struct Case {
    std::uint8_t scale_mode;
    Bytes expected;
  };
  const Case cases[] = {
      {0, {1, 2 | 3, 4 | 5}},  // first alone, then pairs; the sixth is dropped
      {1, {1, 2, 3, 4, 5, 6}},
      {2, {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}},
      {3, {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6}},
  };
  for (const Case& c : cases) {
    sent.clear();
    ResetComposer();
    Composer.GraphicsDataFlag = true;
    Composer.ScaleMode = c.scale_mode;
    EmitColumns({1, 2, 3, 4, 5, 6});
    EXPECT_EQ(sent, c.expected) << "scale mode " << int{c.scale_mode};
  }
}

TEST_F(EmitColumnsTest, BitImageDataNeverCarries26) {
  Composer.GraphicsDataFlag = true;
  Composer.ScaleMode = 2;
  EmitColumns({26, 25});
  EXPECT_EQ(sent, (Bytes{24, 24, 25, 25}));
  sent.clear();
  Composer.GraphicsDataFlag = false;
  EmitColumns({26, 25});
  EXPECT_EQ(sent, (Bytes{26, 25}));  // commands and text go unchanged and unscaled
}

TEST_F(EmitColumnsTest, TwentyEightBytesMergeToFourteen) {
  Composer.GraphicsDataFlag = true;
  Composer.ScaleMode = 0;
  Bytes in;
  for (int i = 1; i <= 28; ++i) in.push_back(static_cast<std::uint8_t>(1u << (i % 8)));
  for (std::uint8_t b : in) EmitColumn(b);
  ASSERT_EQ(sent.size(), 14u);
  EXPECT_EQ(sent[0], in[0]);
  for (std::size_t k = 1; k < 14; ++k) EXPECT_EQ(sent[k], in[2 * k - 1] | in[2 * k]) << k;
}

TEST(CellWidthTest, BySizeCode) {
  EXPECT_EQ(CellWidth(0), 14);
  EXPECT_EQ(CellWidth(1), 20);
  EXPECT_EQ(CellWidth(2), 24);
  EXPECT_EQ(CellWidth(3), 48);
  EXPECT_EQ(CellWidth(4), 0);
  EXPECT_EQ(LineCellWidth(kFast | kSize17, 'L'), 7);
  EXPECT_EQ(LineCellWidth(kFast | kSize5, 'Z'), 48);
}

}  // namespace
