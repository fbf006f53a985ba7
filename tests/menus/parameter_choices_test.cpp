/*
 * Drives MainMenuOfTheCycle with scripted keys and checks what the choices leave in PrintSettings
 * and on the screen. A test calls Start with the keys and then Run; the menu is still waiting when
 * the keys end, so a run must return kScriptExhausted before cells and colours are read. Cells
 * takes row, column and length, while Attr takes column first and then row. The cases count on
 * Start to bring back the same settings, such as interval 1.4 and 63 lines, so they do not build
 * on each other.
 */
#include "menus/parameter_choices.h"

#include <gtest/gtest.h>

#include <string>

#include "menus/main_menu.h"
#include "platform/cp866.h"
#include "platform/scripted.h"
#include "settings/print_settings.h"
#include "tests/support/menu_fixture.h"

namespace {

constexpr std::uint8_t kPlain = 0x70;
constexpr std::uint8_t kCursor = 0x2F;
// Both halves of the attribute are 7, grey on grey: the text stays in its cells but cannot be
// seen.
constexpr std::uint8_t kHidden = 0x77;
constexpr std::uint8_t kChosen = 0x7C;

using ParameterChoicesTest = MenuTest;

// From "Выбор файла" the items 6..9 lie 2..5 times Down (with a font chosen).
std::string DownTimes(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += "<Down>";
  return keys;
}

// The range is 1.0 to 3.0, so 0.5 becomes 1.0 and 3.7 becomes 3.0. An emptied field ends at the
// lower limit instead of keeping 1.4.
TEST_F(ParameterChoicesTest, IntervalIsHeldToItsRange) {
  struct Case {
    const char* typed;
    double interval;
    const char* shown;
  };
  // The third character fills the field and takes the value, so "2.3" moves on without <Enter>.
  const Case cases[] = {
      {"2.3", 2.3, "2.3"},    {"0.5", 1.0, "1.0"},
      {"3.7", 3.0, "3.0"},    {"<Ctrl+Y><Enter>", 1.0, "1.0"},  // an emptied field
      {"2<Esc>", 1.4, "1.4"},                                   // Esc keeps the value
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Start(DownTimes(2) + "<Enter>" + c.typed);
    ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
    EXPECT_DOUBLE_EQ(PrintSettings.LineInterval, c.interval);
    EXPECT_EQ(Cells(16, 56, 3), c.shown);
    EXPECT_EQ(Attr(56, 16), kChosen);
    EXPECT_EQ(Attr(37, 18), kCursor);  // on to "Строк на листе"
  }
}

TEST_F(ParameterChoicesTest, AdviceFollowsTheIntervalAndTheFont) {
  struct Case {
    const char* keys;
    const char* advice;
  };
  // In the last case the three Enters in a row take the font, take the style and open the interval
  // field, so its advice is worked out for a different font than in the first three.
  const Case cases[] = {
      {"<Down><Down><Enter>1.0", "86 )"},
      {"<Down><Down><Enter>2.3", "40 )"},  // 39.5 rounded up
      {"<Down><Down><Enter>3.0", "31 )"},
      // "машинка" (row 2 of the table), "станд." 1, then interval 2.3.
      {"<Down><Enter><Down><Down><Enter><Enter><Enter>2.3", "27 )"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Start(c.keys);
    ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
    EXPECT_EQ(Cells(18, 75, 4), c.advice);
  }
}

// The range is 5 to 250: 4 becomes 5 and 300 becomes 250. Here an emptied field keeps the old
// value, unlike the interval, which falls to its minimum.
TEST_F(ParameterChoicesTest, LinesPerSheetIsHeldToItsRange) {
  struct Case {
    const char* typed;
    int lines;
    const char* shown;
  };
  const Case cases[] = {
      {"<Ctrl+Y>4<Enter>", 5, "  5"}, {"<Ctrl+Y>300", 250, "250"},
      {"<Ctrl+Y><Enter>", 63, " 63"},  // an emptied field keeps the value
      {"<Ctrl+Y>77<Esc>", 63, " 63"}, {"<Ctrl+Y>120", 120, "120"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Start(DownTimes(3) + "<Enter>" + c.typed);
    ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
    EXPECT_EQ(PrintSettings.LinesPerSheet, c.lines);
    EXPECT_EQ(Cells(18, 56, 3), c.shown);
    EXPECT_EQ(Attr(37, 21), kCursor);  // on to "Левое поле"
  }
}

// The range is 0 to 199, and an emptied field counts as 0, a third behaviour beside those of the
// interval and the lines per sheet.
TEST_F(ParameterChoicesTest, LeftMarginIsHeldToItsRangeWithItsWordEnding) {
  struct Case {
    const char* typed;
    int margin;
    const char* shown;
    const char* ending;
  };
  const Case cases[] = {
      {"<Ctrl+Y>250", 199, "199", "ов"},
      {"<Ctrl+Y><Enter>", 0, "  0", "ов"},
      {"<Ctrl+Y>21<Enter>", 21, " 21", "  "},
      {"<Ctrl+Y>3<Enter>", 3, "  3", "а "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Start(DownTimes(4) + "<Enter>" + c.typed);
    ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
    EXPECT_EQ(PrintSettings.LeftMargin, c.margin);
    // MarginText must hold exactly LeftMargin blanks, so the two have to change together.
    EXPECT_EQ(PrintSettings.MarginText, std::string(static_cast<std::size_t>(c.margin), ' '));
    EXPECT_EQ(Cells(21, 56, 3), c.shown);
    // Six letters and a two-cell ending fill the eight cells. The endings are padded with blanks
    // so that a shorter one wipes out the longer one drawn before it.
    EXPECT_EQ(Cells(21, 61, 8), std::string("cимвол") + c.ending);
    EXPECT_EQ(Attr(37, 24), kCursor);  // on to "Нумерация страниц"
  }
}

// The last digit decides: 1 takes no ending, 2 to 4 take "а", the others "ов". Numbers ending in
// 11 to 14 take "ов" regardless, so 112 differs from 122.
TEST(MarginWordEndingTest, AgreesWithTheNumber) {
  struct Case {
    int margin;
    const char* ending;
  };
  const Case cases[] = {
      {0, "ов"},  {1, "  "},   {2, "а "},   {3, "а "},   {4, "а "},   {5, "ов"},
      {9, "ов"},  {11, "ов"},  {12, "ов"},  {14, "ов"},  {15, "ов"},  {21, "  "},
      {22, "а "}, {101, "  "}, {111, "ов"}, {112, "ов"}, {122, "а "}, {199, "ов"},
  };
  for (const Case& c : cases) {
    // The ending comes back in the screen's code page, so the UTF-8 literal is converted before
    // the comparison.
    EXPECT_EQ(MarginWordEnding(c.margin), platform::Utf8ToCp866(c.ending)) << c.margin;
  }
}

// The setting holds the first number less one: 17 is stored as 16. The typed number is held to 1
// to 32000, so 40000 gives 31999 and 0 gives 0.
TEST_F(ParameterChoicesTest, FirstSheetNumberIsHeldToItsRange) {
  struct Case {
    const char* typed;
    int offset;
    const char* shown;
  };
  const Case cases[] = {
      {"<Ctrl+Y>0<Enter>", 0, "c 1        "},   {"<Ctrl+Y>40000<Enter>", 31999, "c 32000    "},
      {"<Ctrl+Y>17<Enter>", 16, "c 17       "}, {"<Ctrl+Y>17<Esc>", 0, "c 1        "},
      {"<Ctrl+Y><Enter>", 0, "c 1        "},  // an emptied field keeps the number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // "Нумерация страниц", Down to "нужна", Enter opens the box.
    Start(DownTimes(5) + "<Enter><Down><Enter>" + c.typed);
    ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
    // Enter on "нужна" turns the numbering on before the box is answered, so even the <Esc> case
    // ends with 2.
    EXPECT_EQ(PrintSettings.PageNumbering, 2);
    EXPECT_EQ(PrintSettings.PageNumberOffset, c.offset);
    EXPECT_EQ(Cells(25, 70, 11), c.shown);
    EXPECT_EQ(Attr(70, 25), kChosen);
    EXPECT_EQ(Attr(62, 25), kChosen);  // "нужна" marked
    EXPECT_EQ(Attr(62, 24), kPlain);
    // The box is gone: row 20 shows the menu again.
    EXPECT_EQ(Cells(20, 15, 10), "          ");
  }
}

// The script stops while the box still waits for a number; one more Enter would close it and bring
// the menu rows back.
TEST_F(ParameterChoicesTest, FirstNumberBoxIsDrawnOverTheMenu) {
  Start(DownTimes(5) + "<Enter><Down><Enter>");
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  EXPECT_EQ(Cells(18, 15, 50), "╔════════════════════════════════════════════════╗");
  EXPECT_EQ(Cells(19, 15, 50), "║ Программа будет нумеровать листы в файле начи- ║");
  EXPECT_EQ(Cells(20, 15, 50), "║ ная с заданного Вами числа (от 1 до 32000).    ║");
  EXPECT_EQ(Cells(21, 15, 50), "╟────────────────────────────────────────────────╢");
  EXPECT_EQ(Cells(22, 15, 50), "║ Введите номер первого листа в файле       1    ║");
  EXPECT_EQ(Cells(23, 15, 50), "╚════════════════════════════════════════════════╝");
  EXPECT_EQ(Attr(15, 18), 0x30);  // colour 1
}

TEST_F(ParameterChoicesTest, NoNumberingAfterwardsKeepsTheFirstNumberInPlainColour) {
  // Set the first number to 5, then choose "не нужна": from "Конец работы"
  // (no file) any key goes to "Выбор файла", then down to the numbering.
  Start(DownTimes(5) + "<Enter><Down><Enter><Ctrl+Y>5<Enter><Up>" + DownTimes(5) +
        "<Enter><Up><Enter>");
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  EXPECT_EQ(PrintSettings.PageNumbering, 1);
  // The offset 5 - 1 = 4 outlives switching the numbering off; only the colour of the number
  // changes.
  EXPECT_EQ(PrintSettings.PageNumberOffset, 4);
  EXPECT_EQ(Cells(25, 70, 3), "c 5");
  EXPECT_EQ(Attr(70, 25), kPlain);
  EXPECT_EQ(Attr(62, 24), kChosen);
}

TEST_F(ParameterChoicesTest, NoFontHidesTheAdviceAndSkipsTheInterval) {
  // The font list opens on the current font, "быстрый" (2), so one Up reaches "не надо" (1).
  Start("<Down><Enter><Up><Enter>");
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  EXPECT_EQ(PrintSettings.Font, 1);
  EXPECT_EQ(Attr(60, 18), kHidden);
  EXPECT_EQ(Attr(78, 18), kHidden);
  EXPECT_EQ(Attr(76, 12), kPlain);  // style mark
  EXPECT_EQ(Attr(67, 12), kPlain);  // size name
  EXPECT_EQ(Attr(56, 16), kPlain);  // interval
  // Font n is listed on row 9 + n, so font 1 is on row 10 and font 2 on row 11.
  EXPECT_EQ(Attr(54, 10), kChosen);
  EXPECT_EQ(Attr(54, 11), kPlain);
  EXPECT_EQ(Attr(37, 18), kCursor);  // straight on to "Строк на листе"

  // Up passes over "Интервал"; another font brings everything back.
  Start("<Down><Enter><Up><Enter><Up><Enter><Down><Enter><Enter>");
  // After "не надо" the list opens on that entry, so one Down is font 2. The last two Enters take
  // the font and its style, which leaves the cursor on the interval, again open to choice.
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  EXPECT_EQ(PrintSettings.Font, 2);
  EXPECT_EQ(Attr(60, 18), kPlain);
  EXPECT_EQ(Cells(18, 75, 4), "63 )");
  EXPECT_EQ(Attr(76, 12), kChosen);
  EXPECT_EQ(Attr(56, 16), kChosen);
  EXPECT_EQ(Attr(37, 15), kCursor);
}

TEST_F(ParameterChoicesTest, FontListWrapsAndLeftSkipsTheStyleChoice) {
  // Down five times from "быстрый" comes back to it; Down once more is
  // "красивый", taken with Left.
  Start("<Down><Enter>" + DownTimes(6) + "<Left>");
  // Six steps from font 2 run 3, 4, 5, 1, 2, 3. Left takes the font with style 1 and goes straight
  // to the interval, where Enter would have opened the style grid.
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  EXPECT_EQ(PrintSettings.Font, 3);
  EXPECT_EQ(PrintSettings.FontVariant, 1);
  EXPECT_EQ(Attr(54, 12), kChosen);
  EXPECT_EQ(Attr(54, 11), kPlain);
  EXPECT_EQ(Attr(76, 12), kChosen);
  EXPECT_EQ(Attr(37, 15), kCursor);

  Start("<Down><Enter><Up><Up>");  // "быстрый" -> "не надо" -> "рукописн"
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  EXPECT_EQ(PrintSettings.Font, 5);
  EXPECT_EQ(Attr(54, 14), kCursor);
}

// The eight styles stand in two columns of four and are numbered down the first column, then down
// the second. Up and Down follow the numbers and wrap between 1 and 8. With two columns, Left and
// Right both lead to the other one.
TEST_F(ParameterChoicesTest, StyleGridMoves) {
  struct Case {
    const char* keys;  // in the grid, starting from "станд." 1
    int variant;
  };
  const Case cases[] = {
      {"<Up>", 8},           // "крупный" 2
      {"<Down>", 2},         // "плотный" 1
      {"<Down><Right>", 6},  // "плотный" 2
      {"<Down><Left>", 6},   // also "плотный" 2
      {"<Down><Right><Left>", 2},
      {"<Down><Down><Down><Down>", 5},     // column by column: "станд." 2
      {"<Home><End><PgUp><PgDn><F2>", 1},  // nothing
      {"<Up><Down>", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Start(std::string("<Down><Enter><Enter>") + c.keys);
    ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
    EXPECT_EQ(PrintSettings.FontVariant, c.variant);
    // Variant 6 gives v = 5, so its column is 76 + 3 * 1 = 79 and its row is 12 + 1 = 13.
    const int v = c.variant - 1;
    EXPECT_EQ(Attr(76 + 3 * (v / 4), 12 + v % 4), kCursor);
  }
  // Enter takes the style: its "*" and its size name are marked.
  Start("<Down><Enter><Enter><Down><Right><Enter>");
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  // The new style is variant 6, on row 13. The marks of variant 1 on row 12 must go back to plain,
  // or two styles would look chosen.
  EXPECT_EQ(Attr(79, 13), kChosen);
  EXPECT_EQ(Attr(67, 13), kChosen);
  EXPECT_EQ(Attr(73, 13), kChosen);
  EXPECT_EQ(Attr(76, 12), kPlain);
  EXPECT_EQ(Attr(67, 12), kPlain);
}

TEST_F(ParameterChoicesTest, MonochromeChoicesMoveTheCursorOntoTheOption) {
  // With the second argument set, the position of the hardware cursor is checked instead of a
  // colour. One Down from font 2 puts it at font 3, on row 12.
  Start("<Down><Enter><Down>", true);
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  EXPECT_EQ(scripted::CursorColumn(), 54);
  EXPECT_EQ(scripted::CursorRow(), 12);

  Start("<Down><Enter><Enter><Down><Right>", true);
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  EXPECT_EQ(scripted::CursorColumn(), 79);
  EXPECT_EQ(scripted::CursorRow(), 13);
}

}  // namespace
