/*
 * Drives the main menu with scripted keys and checks what it shows, where the cursor goes and
 * which settings it leaves. The keys are queued through Start, MainMenuOfTheCycle runs on them,
 * and the test then reads the screen, PrintSettings, FontBytes or DeviceTable. A run ends with
 * kScriptExhausted when the menu still waits for a key, and with 0 when printing or the end of
 * work was chosen. The item numbers in the notes are 1 for "Печать", 2 for "Конец работы", and 3
 * to 9 for the boxes from "Выбор устройства" down to "Нумерация страниц".
 */
#include "menus/main_menu.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/opening.h"
#include "dialogs/help_topics.h"
#include "platform/dos.h"
#include "platform/scripted.h"
#include "printer/font_byte.h"
#include "screen/screen.h"
#include "settings/file_name.h"
#include "settings/print_settings.h"
#include "tests/support/menu_fixture.h"

namespace {

// The menu as it opens after a start without a settings file.
const std::vector<std::string> kOpeningScreen = {
    "                                                                                ",
    "        П Р О Г Р А М М А    П Е Ч А Т И   Т Е К С Т О В      Версия 2.0        ",
    "        ================================================                        ",
    "                ┌─────────────┐    ┌──────────────────┐                         ",
    "                │  Установки  ├────┤ Выбор устройства ├─> C:  A:  B:  ?:        ",
    "                └─────────────┘    └──┬───────────────┘                         ",
    "                                   ┌──┴──────────┐                              ",
    "    ╔════════╗                     │ Выбор файла ├─>                            ",
    "    ║ Печать ║                     └──┬──────────┘                              ",
    "    ╚════╤═══╝                        │            ┌─ не надо ─┐                ",
    "         │                         ┌──┴────┐       ├─ быстрый ─┤           1  2 ",
    "         ├─────────────────────────┤ Шрифт ├───────┼─ красивый─┼─ станд.   *  * ",
    "         │                         └──┬────┘       ├─ машинка ─┤  плотный  *  * ",
    "         │                         ┌──┴───────┐    └─ рукописн─┘  мелкий   *  * ",
    "         │                         │ Интервал ├───┐               крупный  *  * ",
    "    ╔════╧═════════╗               └──┬───────┘   └─── 1.4                      ",
    "    ║ Конец работы ║               ┌──┴─────────────┐                           ",
    "    ╚══════════════╝               │ Строк на листе ├─  63 (рекомендуется 63 )  ",
    "  Нажмите F1 для подсказки.        └──┬─────────────┘                           ",
    "                                   ┌──┴─────────┐                               ",
    "  Подведите курсор к нужному       │ Левое поле ├─────   0  cимволов            ",
    "  месту с помощью  ↑ ↓ → ←         └──┬─────────┘                               ",
    "                                   ┌──┴────────────────┐                        ",
    "  Для выбора нажмите \"Enter\"       │ Нумерация страниц ├─┬── не нужна           ",
    "                                   └───────────────────┘ └── нужна   c 1        ",
};

// Attributes of the menu palette on a colour adapter.
constexpr std::uint8_t kPlain = 0x70;      // 5
// The high digit 7 is the light grey background of the menu; the low digit is the text colour,
// here blue.
constexpr std::uint8_t kHint = 0x71;       // 7
constexpr std::uint8_t kCursor = 0x2F;     // 9
// White on red, where kCursor is white on green: the item that ends the work has a cursor colour
// of its own.
constexpr std::uint8_t kCursorEnd = 0x4F;  // 10
constexpr std::uint8_t kKeyName = 0x74;    // 11
constexpr std::uint8_t kTitle = 0x79;      // 12
constexpr std::uint8_t kHidden = 0x77;     // 13
constexpr std::uint8_t kChosen = 0x7C;     // 14

using MainMenuTest = MenuTest;

TEST_F(MainMenuTest, OpensWithTheDefaultsOfAStartWithoutSettingsFile) {
  // The empty script ends the run at the first wait for a key, so the screen is left as the menu
  // first drew it.
  Start("");
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  // Compares the text alone; the colours have their own test below.
  EXPECT_EQ(scripted::ScreenRows(), kOpeningScreen);
  // The characters of row 22 between "помощью" and the box are the codes
  // 24..27 with blanks between them.
  EXPECT_EQ(scripted::CharAt(20, 22), 24);
  EXPECT_EQ(scripted::CharAt(22, 22), 25);
  EXPECT_EQ(scripted::CharAt(24, 22), 26);
  EXPECT_EQ(scripted::CharAt(26, 22), 27);
  // "cимволов" and "c 1" begin with a Latin c.
  EXPECT_EQ(scripted::CharAt(61, 21), 'c');
  EXPECT_EQ(scripted::CharAt(70, 25), 'c');
}

TEST_F(MainMenuTest, ColoursOfFixedTextValuesAndCursor) {
  Start("");
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  struct Cell {
    int column, row;
    std::uint8_t attribute;
    const char* what;
  };
  // Areas are probed on both sides of their edges: the cursor covers columns 37 to 48, and the
  // blank at 49 is plain again. Where title and version overlap, at column 63, the version's
  // colour has to win. 0x77 has the same text and background colour, so whatever stands in that
  // corner cannot be seen.
  const Cell cells[] = {
      {1, 1, 0x77, "cell (1, 1) hides the cursor"},
      {2, 1, kPlain, "row 1 from column 2"},
      {7, 2, kPlain, "left of the title"},
      {9, 2, kTitle, "title"},
      {9, 3, kTitle, "rule under the title"},
      {63, 2, kHint, "version, where the two areas overlap"},
      {77, 3, kHint, "right end of the version area"},
      {78, 2, kPlain, "right of the version area"},
      {3, 19, kHint, "hint lines"},
      {30, 22, kHint, "right end of the hint lines"},
      {31, 19, kPlain, "right of the hint lines"},
      {11, 19, kKeyName, "F1"},
      {12, 19, kKeyName, "F1"},
      {20, 22, kKeyName, "arrow up"},
      {26, 22, kKeyName, "arrow left"},
      {37, 8, kCursor, "cursor on \"Выбор файла\""},
      {48, 8, kCursor, "cursor on \"Выбор файла\""},
      {49, 8, kPlain, "right of the cursor"},
      {59, 5, kChosen, "current device C:"},
      {63, 5, kPlain, "A:"},
      {71, 5, kPlain, "?:"},
      {54, 11, kChosen, "font \"быстрый\""},
      {54, 10, kPlain, "font \"не надо\""},
      {76, 12, kChosen, "style mark станд. 1"},
      {79, 12, kPlain, "станд. 2"},
      {67, 12, kChosen, "size name станд."},
      {67, 13, kPlain, "size name плотный"},
      {56, 16, kChosen, "interval"},
      {56, 18, kChosen, "lines per sheet"},
      {60, 18, kPlain, "\"(рекомендуется\""},
      {75, 18, kPlain, "advice"},
      {56, 21, kChosen, "margin"},
      {67, 21, kPlain, "word ending"},
      {62, 24, kChosen, "\"не нужна\""},
      {62, 25, kPlain, "\"нужна\""},
      {70, 25, kPlain, "first page number without numbering"},
  };
  // EXPECT_EQ goes on after a failure, so one run names all the wrong cells together.
  for (const Cell& cell : cells) {
    EXPECT_EQ(Attr(cell.column, cell.row), cell.attribute)
        << cell.what << " at (" << cell.column << ", " << cell.row << ")";
  }
}

TEST_F(MainMenuTest, MonochromeAdapterUsesTheMonoEntries) {
  Start("", true);
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  // 0x07 is the reverse of the 0x70 around it. The cursor and the chosen values share it, so on
  // this adapter they look alike.
  EXPECT_EQ(Attr(37, 8), 0x07);  // cursor: mono 9
  EXPECT_EQ(Attr(59, 5), 0x07);  // chosen: mono 14
  EXPECT_EQ(Attr(9, 2), 0x70);   // title: mono 12
  EXPECT_EQ(Attr(2, 1), 0x70);
}

TEST_F(MainMenuTest, WithoutAFileDownFromNumberingLandsOnEndOfWork) {
  // 4 -> 5 -> 6 -> 7 -> 8 -> 9 -> (1 passed over) 2.
  Start("<Down><Down><Down><Down><Down><Down>");
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  // The bar fills the inside of the box, columns 6 to 19, with the blanks on both sides of the
  // words.
  EXPECT_EQ(Attr(6, 17), kCursorEnd);
  EXPECT_EQ(Attr(19, 17), kCursorEnd);
  // "Печать" was passed over on the way, and neither it nor the items left behind may keep a
  // cursor colour.
  EXPECT_EQ(Attr(6, 9), kPlain);
  EXPECT_EQ(Attr(37, 8), kPlain);
  EXPECT_EQ(Attr(37, 24), kPlain);
}

TEST_F(MainMenuTest, WithoutAFileEveryOtherKeyOnEndOfWorkGoesToFileChoice) {
  // Each key gets a fresh start, because the first one already takes the cursor away from item 2.
  // Enter is not in the list, since on this item it ends the work.
  for (const char* key : {"<Up>", "<Right>", "<Left>", "<Home>", "<PgDn>"}) {
    SCOPED_TRACE(key);
    // Left from 5 goes to 1, which passes over to 2.
    Start(std::string("<Down><Left>") + key);
    ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
    EXPECT_EQ(Attr(37, 8), kCursor);
    EXPECT_EQ(Attr(6, 17), kPlain);
  }
}

TEST_F(MainMenuTest, KeysTypedAsCharactersDoNothing) {
  // 8, 2, 4 and 6 share their keys with the keypad arrows, but the script sends them as
  // characters, which must not move the cursor.
  Start("8246a<Esc>R ");
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  EXPECT_EQ(scripted::ScreenRows(), kOpeningScreen);
  EXPECT_EQ(Attr(37, 8), kCursor);
}

TEST_F(MainMenuTest, TransitionsOfTheCursor) {
  struct Case {
    const char* keys;
    // The first cell is the blank inside the left border: column 37 for the right-hand boxes, 6
    // for the two on the left.
    int column, row;  // first cell of the item that holds the cursor
  };
  // The items are found by row: 3 is on row 5, 4 on 8, 5 on 12, 6 on 15, 7 on 18, 8 on 21 and 9 on
  // 24, while 2 is on row 17. Each script starts from item 4, so three Downs pass 5 and 6 and stop
  // on 7, at row 18.
  const Case cases[] = {
      {"<Up>", 37, 5},                             // 4 -> 3
      {"<Up><Up><Home><End><PgUp><PgDn>", 37, 5},  // 3 ignores Up and the paging keys
      {"<Down>", 37, 12},                          // 4 -> 5
      {"<Down><Down>", 37, 15},                    // 5 -> 6
      {"<Down><Down><Down>", 37, 18},              // 6 -> 7
      {"<Down><Down><Down><Up>", 37, 15},          // 7 -> 6
      {"<Down><Down><Down><Down>", 37, 21},        // 7 -> 8
      {"<Down><Down><Down><Down><Left>", 6, 17},   // 8 -> 1 -> (no file) 2
      {"<Down><Down><Down><Down><Down>", 37, 24},  // 8 -> 9
      {"<Down><Up>", 37, 8},                       // 5 -> 4
      {"<Down><Home><End><PgUp><PgDn>", 37, 12},   // paging keys do nothing in 5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Start(c.keys);
    ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
    // Compared with the plain colour and not with kCursor, because item 2 shows kCursorEnd.
    EXPECT_NE(Attr(c.column, c.row), kPlain);
  }
}

TEST_F(MainMenuTest, HelpShowsTheTopicOfTheItemAndStaysThere) {
  // Topic 40 belongs to item 4, on which the menu opens.
  const HelpTopic* topic = FindHelpTopic(40);
  ASSERT_NE(topic, nullptr);
  // The first line of the body is read below, so the test stops here if there is none.
  ASSERT_FALSE(topic->body.empty());
  Start("<F1>");
  // Nothing follows F1 in the script, so the help is still on screen when the run ends.
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  bool shown = false;
  for (const std::string& row : scripted::ScreenRows()) {
    // Looks for the line anywhere in a row, so the place and frame of the help window do not
    // matter.
    shown = shown || row.find(topic->body[0]) != std::string::npos;
  }
  EXPECT_TRUE(shown);
}

TEST_F(MainMenuTest, EndOfWorkExitsWithZeroInTheStartDirectory) {
  // Into "docs", choose a.txt (the directory stays current), then to "Конец
  // работы": Left from 5 goes to "Печать", Down to "Конец работы".
  Start("<Enter><Enter><Down><Enter><Left><Down><Enter>");
  // In the script above, the first Enter opens the selection, the second enters "docs", Down
  // passes ".." and the third takes a.txt, which puts the cursor on item 5. The folder must
  // therefore exist before Run, and be the first entry of the root.
  MakeFile(drive_c_ / "docs" / "a.txt");
  EXPECT_EQ(Run(MainMenuOfTheCycle), 0);
  std::string directory_after;
  platform::dos::GetCurrentDirectory(0, directory_after);
  // "docs" was current when the file was chosen, so this shows that leaving the program goes back
  // to the directory of the start.
  EXPECT_EQ(directory_after, "C:\\");
  // Light grey on black here and a blank in the middle of the screen show that the menu has been
  // cleared away.
  EXPECT_EQ(Attr(1, 1), 0x07);
  EXPECT_EQ(scripted::CharAt(40, 12), ' ');
}

TEST_F(MainMenuTest, PrintingTheChoiceDerivesTheFontBytes) {
  struct Case {
    const char* keys;  // after the file is chosen the cursor is on "Шрифт"
    std::uint8_t menu_font_byte;
    std::int16_t interline_extra;
  };
  // The two Enters put before each script open the selection and take a.txt. In the first case no
  // Enter follows 2.3: Left leaves the field with the number taken and goes to "Печать", where the
  // last Enter starts the printing. In the third, "не надо" gives byte 0 although a size was
  // chosen before, and the untouched interval 1.4 gives the same 9 as in the second.
  const Case cases[] = {
      // "машинка", "плотный" column 2, interval 2.3.
      {"<Enter><Down><Down><Enter><Down><Right><Enter><Enter>2.3<Left><Enter>", 0x49, 46},
      // The defaults: "быстрый", "станд." column 1, 1.4.
      {"<Left><Enter>", 0x12, 9},
      // "мелкий" column 1 chosen under "быстрый", then "не надо".
      {"<Enter><Enter><Down><Down><Enter><Up><Enter><Up><Enter><Left><Enter>", 0x00, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Start(std::string("<Enter><Enter>") + c.keys);
    MakeFile(drive_c_ / "a.txt");
    // On "Печать" the menu returns to its caller instead of ending the program, so OpenTextToPrint
    // can go on with the settings it left.
    ASSERT_EQ(Run([] {
                MainMenuOfTheCycle();
                OpenTextToPrint();
              }),
              0);
    EXPECT_EQ(FontBytes.MenuFontByte, c.menu_font_byte);
    // Once the text is open, the running byte has to agree with the one derived from the menu.
    EXPECT_EQ(FontBytes.RunningFontByte, c.menu_font_byte);
    EXPECT_EQ(FontBytes.InterlineExtra, c.interline_extra);
    EXPECT_EQ(FileName, "a.txt");
    // Depth 0 means that the menu and the file selection have both given back their palettes
    // before printing.
    EXPECT_EQ(Screen.PaletteDepth, 0);
  }
}

TEST_F(MainMenuTest, ChosenFileIsShownAndKeptPerDevice) {
  Start("<Enter><Enter>");
  MakeFile(drive_c_ / "notes.txt");
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  // Column 53 of row 8 is the first cell behind the arrow "├─>" of "Выбор файла".
  EXPECT_EQ(Cells(8, 53, 9), "notes.txt");
  EXPECT_EQ(Attr(53, 8), kChosen);
  // Entry 1 is the device C:, the current one after a start, so the name is stored with the device
  // it was chosen on.
  EXPECT_EQ(DeviceTable[1].ChosenFile, "notes.txt");
  EXPECT_EQ(Attr(37, 12), kCursor);  // on to "Шрифт"
}

TEST_F(MainMenuTest, EscInTheFileSelectionLeavesNoFileChosen) {
  MakeFile(drive_c_ / "notes.txt");
  // Choose the file, then open the selection again and leave it with Esc;
  // "Печать" is then passed over.
  Start("<Enter><Enter><Up><Enter><Esc><Left>");
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  EXPECT_EQ(DeviceTable[1].ChosenFile, "");
  EXPECT_EQ(Cells(8, 53, 9), "         ");
  EXPECT_EQ(Attr(6, 17), kCursorEnd);
}

TEST_F(MainMenuTest, FileChoiceOnADriveTheMachineLacksShowsTheMessage) {
  // Only A: is mounted, so the "C:" of start-up names nothing.
  scripted::Start("<Enter>");
  // Mounted after scripted::Start and before the run, so the menu meets a machine that has a
  // drive, though not the one it starts with.
  scripted::MountTempDrive('A', true);
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  // Row 6 from column 59 lies directly under the device names, whose "C:" also begins at column
  // 59.
  EXPECT_EQ(Cells(6, 59, 20), " Такого устройства  ");
  EXPECT_EQ(scripted::BellCount(), 1);
}

TEST_F(MainMenuTest, BurstsOfKeysLeaveEverySettingInItsRange) {
  // Besides the movement keys there are a digit, a letter and Ctrl+Y, so that a burst which opens
  // a number field also types and edits in it.
  const char* keys[] = {"<Up>",   "<Down>", "<Left>", "<Right>", "<Enter>", "<Esc>",
                        "<Home>", "<End>",  "<PgDn>", "5",       "d",       "<Ctrl+Y>"};
  // The seed fixes the whole script, and SCOPED_TRACE names it, so a failing burst can be played
  // again.
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::string script;
    // The 12 has to match the number of keys in the list above.
    for (int i = 0; i < 400; ++i) script += keys[random() % 12];
    Start(script);
    MakeFile(drive_c_ / "a.txt");
    // Gives the file selection a folder to enter, so a burst can also change the directory.
    MakeFile(drive_c_ / "sub" / "b.txt");
    const int code = Run(MainMenuOfTheCycle);
    // Which end comes depends on the burst: 0 if it hits Enter on "Печать" or "Конец работы",
    // otherwise the script runs out. The ranges below must hold after both.
    EXPECT_TRUE(code == 0 || code == scripted::kScriptExhausted) << code;
    const PrintSettingsState& s = PrintSettings;
    EXPECT_TRUE(s.Font >= 1 && s.Font <= 5);
    // Four sizes with two style columns each make 4 * 2 = 8 variants.
    EXPECT_TRUE(s.FontVariant >= 1 && s.FontVariant <= 8);
    EXPECT_TRUE(s.LineInterval >= 1.0 && s.LineInterval <= 3.0);
    EXPECT_TRUE(s.LinesPerSheet >= 5 && s.LinesPerSheet <= 250);
    EXPECT_TRUE(s.LeftMargin >= 0 && s.LeftMargin <= 199);
    // MarginText is as long as the margin is wide, so the two have to be changed together: a
    // margin of 5 needs a text of 5 characters.
    EXPECT_EQ(s.MarginText.size(), static_cast<std::size_t>(s.LeftMargin));
    EXPECT_TRUE(s.PageNumbering == 1 || s.PageNumbering == 2);
    EXPECT_TRUE(s.PageNumberOffset >= 0 && s.PageNumberOffset <= 31999);
    // The four devices of the row: C:, A:, B: and ?:.
    EXPECT_TRUE(s.CurrentDevice >= 1 && s.CurrentDevice <= 4);
  }
}

}  // namespace
