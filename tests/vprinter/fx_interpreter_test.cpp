#include "vprinter/fx_interpreter.h"

#include <gtest/gtest.h>

#include "codepage/box_arms.h"
#include "tests/support/printer_stream.h"
#include "vprinter/own_characters.h"
#include "vprinter/sheet_probe.h"

namespace vprinter_test {

using namespace printer_stream;
namespace {

using vprinter::PrinterOptions;
using vprinter::SheetProbe;

// A printer as it leaves the factory: codes 128..159 are control codes until ESC 6.
const PrinterOptions kFactoryNew{.upper_codes = vprinter::UpperCodes::kFactory};

// A bit image of one column holding only the top pin, then `gap` blank columns, repeated.
Bytes TopPinEvery(int step, int columns) {
  Bytes s;
  for (int i = 0; i < columns; ++i) s.push_back(i % step == 0 ? 0x80 : 0);
  return s;
}

TEST(BitImage, ColumnsLandOnTheGridOfTheirDensity) {
  struct Case {
    char letter;
    int dots_per_column;  // in 1/240 inch
  } cases[] = {{'K', 4}, {'L', 2}, {'Y', 2}, {'Z', 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("ESC ") + c.letter);
    const SheetProbe probe(reset + BitImage(c.letter, Codes({0x80, 0, 0x80, 0, 0, 0x01})));
    EXPECT_TRUE(probe.DotAt(0, 0));
    EXPECT_TRUE(probe.DotAt(2 * c.dots_per_column, 0));
    EXPECT_TRUE(probe.DotAt(5 * c.dots_per_column, 21)) << "bit 0 is pin 8, 21/216 below pin 1";
    EXPECT_EQ(probe.DotsIn(0, 400, 0, 30), 3);
    EXPECT_EQ(probe.head_x(), 6 * c.dots_per_column);
  }
}

TEST(BitImage, SixteenBitColumnCount) {
  // 300 columns: lo 44, hi 1; the byte after them is text again.
  const SheetProbe probe(reset + BitImage('Z', TopPinEvery(2, 300)) + Codes({'A'}));
  EXPECT_TRUE(probe.DotAt(298, 0));
  EXPECT_EQ(probe.DotsIn(0, 299, 0, 0), 150);
  EXPECT_GT(probe.DotsIn(300, 324, 0, 30), 0) << "A printed after the image";
}

TEST(BitImage, NeighbouringDotsAt240AreLeftOutAndCounted) {
  const auto image = BitImage('Z', Codes({0xC0, 0xC0, 0x80, 0x40}));
  const SheetProbe dropped(reset + image);
  // Column 1 repeats both pins: left out. Column 2 may fire pin 1 again, as
  // it did not fire in column 1; column 3 pin 2 likewise.
  EXPECT_EQ(dropped.NeighbourDots(), 2u);
  EXPECT_EQ(dropped.stats().dots, 6u) << "the dots asked for, those left out among them";
  EXPECT_FALSE(dropped.DotAt(1, 0));
  EXPECT_FALSE(dropped.DotAt(1, 3));
  EXPECT_TRUE(dropped.DotAt(2, 0));
  EXPECT_TRUE(dropped.DotAt(3, 3));

  const SheetProbe printed(reset + image, {.print_neighbours = true});
  EXPECT_EQ(printed.NeighbourDots(), 2u);
  EXPECT_TRUE(printed.DotAt(1, 0));

  // At 120 dots per inch (ESC "L") the head fires in every column.
  EXPECT_EQ(SheetProbe(reset + BitImage('L', Codes({0xFF, 0xFF}))).NeighbourDots(), 0u);
}

TEST(BitImage, ColumnsBeyondThePrintLineAreDiscarded) {
  const SheetProbe probe(reset + BitImage('Z', TopPinEvery(2, 2000)));
  EXPECT_TRUE(probe.DotAt(1918, 0));
  EXPECT_EQ(probe.RightmostDot(0, 0), 1918);
  EXPECT_EQ(probe.stats().clipped_columns, 80u);
}

TEST(LineSpacing, AdvancesBetweenLines) {
  struct Case {
    const char* name;
    Bytes spacing;
    int rows;
  } cases[] = {
      {"ESC 3 24", Codes({ESC, '3', 24}), 24}, {"ESC 0", Codes({ESC, '0'}), 27},
      {"ESC 1", Codes({ESC, '1'}), 21},        {"ESC 2", Codes({ESC, '2'}), 36},
      {"ESC A 8", Codes({ESC, 'A', 8}), 24},   {"default", Bytes{}, 36},
  };
  const auto dot = BitImage('L', Codes({0x80}));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SheetProbe probe(reset + c.spacing + dot + new_line + dot);
    EXPECT_EQ(probe.HighestDot(0, 0), 0);
    EXPECT_EQ(probe.LowestDot(0, 0), c.rows);
    EXPECT_EQ(probe.DotsIn(0, 0, 1, c.rows - 1), 0);
  }
}

TEST(LineSpacing, ImmediateFeedKeepsTheCarriageAndTheSpacing) {
  const auto dot = BitImage('L', Codes({0x80}));
  const SheetProbe probe(reset + line_spacing_24 + dot + Codes({ESC, 'J', 5}) + dot + new_line +
                         dot);
  EXPECT_TRUE(probe.DotAt(0, 0));
  EXPECT_TRUE(probe.DotAt(2, 5)) << "ESC J leaves the head where it was";
  EXPECT_TRUE(probe.DotAt(0, 29));
}

TEST(LineSpacing, ZeroSpacingOnlyReturnsTheCarriage) {
  const auto dot = BitImage('Z', Codes({0x80}));
  const SheetProbe probe(reset + Codes({ESC, '3', 0}) + dot + new_line + dot);
  EXPECT_EQ(probe.DotsIn(0, 10, 0, 30), 1);
  EXPECT_EQ(probe.head_y(), 0);
}

// A downloaded character: code 65 a single dot in column 0 on the top pin.
Bytes DefineA() {
  Bytes columns(11, 0);
  columns[0] = 0x80;
  return Codes({ESC, '&', NUL, 'A', 'A', 0x8B}) + columns;
}

TEST(Characters, DownloadedOnlyAfterSelectingThem) {
  const auto own_a = vprinter::OwnCharacter('A');
  const int own_dots_a = [&] {
    int n = 0;
    for (auto c : own_a.columns) n += __builtin_popcount(c);
    return n;
  }();
  ASSERT_GT(own_dots_a, 1);

  const SheetProbe before(reset + DefineA() + Codes({'A'}));
  EXPECT_EQ(before.DotsIn(0, 23, 0, 30), own_dots_a) << "the printer's own A until ESC % 1";

  const SheetProbe selected(reset + DefineA() + downloaded_set + Codes({'A'}));
  EXPECT_EQ(selected.DotsIn(0, 23, 0, 30), 1);
  EXPECT_TRUE(selected.DotAt(0, 0));

  const SheetProbe back(reset + DefineA() + downloaded_set + own_set + Codes({'A'}));
  EXPECT_EQ(back.DotsIn(0, 23, 0, 30), own_dots_a);
}

TEST(Characters, DefinitionOfManyCodesFillsThemInOrder) {
  // ESC & NUL 32 255, then for each code the attribute 139 and 11 columns:
  // code c gets one dot on the top pin in column c mod 11.
  Bytes define = Codes({ESC, '&', NUL, 32, 255});
  for (int code = 32; code <= 255; ++code) {
    Bytes columns(11, 0);
    columns[static_cast<std::size_t>(code % 11)] = 0x80;
    define = define + Codes({0x8B}) + columns;
  }
  const SheetProbe probe(reset + upper_codes_printable + define + downloaded_set +
                         Codes({'A', 0xFF, 32}));
  EXPECT_EQ(probe.DotsIn(0, 71, 0, 30), 3);
  EXPECT_TRUE(probe.DotAt(2 * (65 % 11), 0));
  EXPECT_TRUE(probe.DotAt(24 + 2 * (255 % 11), 0));
  EXPECT_TRUE(probe.DotAt(48 + 2 * (32 % 11), 0));
  EXPECT_EQ(probe.head_x(), 72) << "the definition left no byte to print";
}

TEST(Characters, AttributeBitSevenChoosesUpperOrLowerPins) {
  Bytes columns(11, 0);
  columns[2] = 0x80;
  const auto lower = Codes({ESC, '&', NUL, 'x', 'x', 0x0B}) + columns;
  const SheetProbe probe(reset + lower + downloaded_set + Codes({'x'}));
  EXPECT_TRUE(probe.DotAt(4, 3)) << "bit 7 of a lower-pin character is pin 2";
  EXPECT_EQ(probe.DotsIn(0, 23, 0, 30), 1);
}

TEST(Characters, CopyOfOwnCharactersIsTheDownloadedSet) {
  const SheetProbe own(reset + Codes({'K', 0x9F}), kFactoryNew);
  const SheetProbe copied(reset + upper_codes_printable + copy_own_characters + Codes({NUL}) +
                          downloaded_set + Codes({'K', 0x8F, 0xB3}));
  EXPECT_EQ(
      copied.Picture(0, 72, 0, 26),
      SheetProbe(reset + upper_codes_printable + Codes({'K', 0x8F, 0xB3})).Picture(0, 72, 0, 26));
  EXPECT_GT(copied.DotsIn(24, 71, 0, 26), 0);
  // Without ESC 6, 0x9F is a control code that prints nothing on a printer
  // as it leaves the factory.
  EXPECT_EQ(own.DotsIn(24, 100, 0, 26), 0);
  // A reset clears the download area: the downloaded set is blank then.
  EXPECT_EQ(SheetProbe(reset + copy_own_characters + reset + downloaded_set + Codes({'K'}))
                .DotsIn(0, 30, 0, 30),
            0);
}

// The printer's own box-drawing characters reach the edges of the cell where
// the character's arms run, one stroke for a single arm and two for a double
// one: they are drawn from a table of the printer's own, held here against
// the code page's.
TEST(Characters, OwnBoxDrawingCharactersHaveTheCodePagesArms) {
  constexpr int kLastColumn = 10;
  constexpr int kBottomPin = 7;
  for (int code = codepage::kFirstBoxCode; code <= codepage::kLastBoxCode; ++code) {
    const vprinter::CharacterMatrix& m = vprinter::OwnCharacter(static_cast<std::uint8_t>(code));
    const auto dot = [&](int column, int pin) {
      return (m.columns[static_cast<std::size_t>(column)] & (0x80 >> pin)) != 0;
    };
    int up = 0, down = 0, left = 0, right = 0;
    for (int column = 0; column <= kLastColumn; ++column) {
      up += dot(column, 0);
      down += dot(column, kBottomPin);
    }
    for (int pin = 0; pin <= kBottomPin; ++pin) {
      left += dot(0, pin);
      right += dot(kLastColumn, pin);
    }
    const codepage::BoxArms arms = codepage::BoxArmsOf(static_cast<std::uint8_t>(code));
    SCOPED_TRACE(code);
    EXPECT_EQ(up, arms.up);
    EXPECT_EQ(down, arms.down);
    EXPECT_EQ(left, arms.left);
    EXPECT_EQ(right, arms.right);
  }
}

TEST(Characters, MasterSelectWidths) {
  struct Case {
    int n;
    int cell_dots;
  } cases[] = {
      {0, 24},   // pica, 10 per inch
      {1, 20},   // elite, 12 per inch
      {4, 14},   // condensed, 17.1 per inch
      {8, 24},   // emphasized pica
      {32, 48},  // double width
      {40, 48},  // double width, emphasized
      {5, 20},   // elite condensed: elite, as on the FX-80
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("ESC ! " + std::to_string(c.n));
    const SheetProbe probe(reset + Codes({ESC, '!', c.n, 'H', 'H', 'H'}));
    EXPECT_EQ(probe.head_x(), 3 * c.cell_dots);
    EXPECT_EQ(probe.LeftmostDot(0, 30), 0);
    EXPECT_TRUE(probe.DotAt(2 * c.cell_dots, 0)) << "third H starts its cell";
  }
}

TEST(Characters, EmphasizedRepeatsEachDotOneMatrixColumnRight) {
  const SheetProbe plain(reset + Codes({'I'}));
  const SheetProbe emphasized(reset + Codes({ESC, 'E', 'I'}));
  const int dots = plain.DotsIn(0, 30, 0, 30);
  EXPECT_EQ(emphasized.DotsIn(0, 30, 0, 30), 2 * dots);
  for (int y = 0; y <= 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      if (plain.DotAt(x, y)) {
        EXPECT_TRUE(emphasized.DotAt(x + 2, y)) << x << "," << y << ": 1/120 inch further";
      }
    }
  }
}

TEST(Characters, ControlCodesOfPitch) {
  const auto text = Codes({'H', 'H'});
  EXPECT_EQ(SheetProbe(reset + Codes({SI}) + text).head_x(), 28);
  EXPECT_EQ(SheetProbe(reset + Codes({SI, DC2}) + text).head_x(), 48);
  EXPECT_EQ(SheetProbe(reset + Codes({SO}) + text).head_x(), 96);
  EXPECT_EQ(SheetProbe(reset + Codes({SO, DC4}) + text).head_x(), 48);
  // SO lasts to the end of the line.
  EXPECT_EQ(SheetProbe(reset + Codes({SO, 'H', CR, LF, 'H'})).head_x(), 24);
  EXPECT_EQ(SheetProbe(reset + Codes({'H', 'H', BS})).head_x(), 24);
  EXPECT_EQ(SheetProbe(reset + Codes({'H', HT})).head_x(), 8 * 24);
}

// 0x8D is CR where 128..159 are control codes, else the letter Н. A printer
// with its character table set to PC866 prints every upper code as a
// letter; one as it leaves the factory only after ESC 6 (and not after
// ESC 7 or a reset).
TEST(Characters, UpperCodesPrintAsTheCharacterTableSays) {
  const Bytes esc7 = Codes({ESC, '7'});
  struct Case {
    const char* name;
    PrinterOptions options;
    Bytes before;
    bool printed;
  } cases[] = {
      {"PC866 table", {}, {}, true},
      {"PC866 table after ESC 7", {}, esc7, true},
      {"factory-new", kFactoryNew, {}, false},
      {"factory-new after ESC 6", kFactoryNew, upper_codes_printable, true},
      {"factory-new after ESC 6 and ESC 7", kFactoryNew, upper_codes_printable + esc7, false},
      {"factory-new after ESC 6 and a reset", kFactoryNew, upper_codes_printable + reset, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SheetProbe probe(reset + c.before + Codes({'H', 0x8D, 0x9F, 0xFF}), c.options);
    EXPECT_EQ(probe.head_x(), c.printed ? 4 * 24 : 0);
    EXPECT_EQ(probe.DotsIn(24, 71, 0, 30) > 0, c.printed);
  }
}

TEST(Characters, TextRunsOnToTheNextLineAtTheEndOfTheCarriage) {
  const SheetProbe probe(reset + Repeat(Codes({'H'}), 81));
  EXPECT_EQ(probe.head_x(), 24);
  EXPECT_EQ(probe.head_y(), 36);
}

// Regression (found by fuzzing): a left margin set in pica, then double-width
// elite characters wider than the room left between the margins, ran the
// head past the end of the carriage.
TEST(Characters, ACharacterWiderThanTheMarginsAllowIsNotPrinted) {
  const Bytes margin_at_79 = Codes({ESC, 'l', 79});          // 79 pica columns: 1896/240
  const Bytes double_width_elite = Codes({ESC, '!', 0x21});  // 40/240 a character
  const SheetProbe probe(reset + margin_at_79 + Codes({'H'}) + double_width_elite +
                         Codes({'H', 'H'}));
  EXPECT_EQ(probe.head_x(), 1920) << "the pica H filled the line; the wide ones stay out";
  EXPECT_EQ(probe.DotsIn(1920, 2100, 0, 300), 0);
}

TEST(Sheets, FormFeedStartsANewSheet) {
  const auto dot = BitImage('L', Codes({0x80}));
  const SheetProbe probe(reset + dot + Codes({FF}) + Codes({' '}) + dot);
  ASSERT_EQ(probe.SheetCount(), 2);
  EXPECT_EQ(probe.stats().sheets, 1u);
  EXPECT_TRUE(probe.DotAt(0, 0, 0));
  EXPECT_TRUE(probe.DotAt(24, 0, 1)) << "the carriage returned and the new sheet starts at the top";
  EXPECT_EQ(probe.DotsIn(0, 100, 0, 100, 1), 1);
}

TEST(Sheets, PaperRunningPastTheEndStartsANewSheet) {
  // 12 inches at 24/216 per line is 108 lines.
  const auto dot = BitImage('L', Codes({0x80}));
  const SheetProbe probe(reset + line_spacing_24 + Repeat(dot + new_line, 109));
  ASSERT_EQ(probe.SheetCount(), 2);
  EXPECT_EQ(probe.LowestDot(0, 0, 0), 107 * 24);
  EXPECT_EQ(probe.HighestDot(0, 0, 1), 0);
}

TEST(Sheets, PinsBelowTheEndOfASheetPrintOnTheNext) {
  const auto full = BitImage('L', Codes({0xFF}));
  const SheetProbe probe(reset + Codes({ESC, '3', 200}) + Repeat(Codes({LF}), 12) +
                         Codes({ESC, 'J', 190}) + full);
  // Head at 2590: pin 1 on this sheet, pins 2..8 (2593...) on the next.
  ASSERT_EQ(probe.SheetCount(), 2);
  EXPECT_EQ(probe.DotsIn(0, 0, 0, 3000, 0), 1);
  EXPECT_EQ(probe.HighestDot(0, 0, 1), 1);
  EXPECT_EQ(probe.LowestDot(0, 0, 1), 19);
}

TEST(Robustness, UnknownCommandsAreSkippedAndCounted) {
  // ESC "~" is no FX command; ESC "C" 0 6 (page length in inches) is one this model ignores.
  const SheetProbe probe(reset + Codes({ESC, '~', ESC, 'C', 0, 6, 'H'}));
  EXPECT_EQ(probe.stats().unknown_commands, 1u);
  EXPECT_EQ(probe.stats().ignored_commands, 1u);
  EXPECT_EQ(probe.head_x(), 24) << "only H printed";
}

TEST(Robustness, TruncatedStreamsEndQuietly) {
  const Bytes whole = reset + DefineA() + BitImage('Z', TopPinEvery(2, 40)) + Codes({ESC, '3'});
  for (std::size_t n = 0; n <= whole.size(); ++n) {
    const SheetProbe probe(Bytes(whole.begin(), whole.begin() + static_cast<long>(n)));
    EXPECT_EQ(probe.stats().bytes, n);
  }
}

TEST(Robustness, RandomBytesNeverBreakThePrinter) {
  std::uint32_t seed = 12345;
  for (int run = 0; run < 50; ++run) {
    Bytes s(4000);
    for (auto& b : s) {
      seed = seed * 1664525u + 1013904223u;
      b = static_cast<std::uint8_t>(seed >> 24);
    }
    const SheetProbe probe(s);
    EXPECT_EQ(probe.stats().bytes, s.size());
    EXPECT_GE(probe.head_x(), 0);
    EXPECT_LT(probe.head_x(), vprinter::kCarriageWidthDots + 1);
  }
}

}  // namespace
}  // namespace vprinter_test
