/*
 * Drives the settings screen with scripted keys and judges it by the values left in PrintSettings
 * and by the attributes of single cells. Start prepares the machine and palettes, a test may then
 * preset values, and RunScreen runs until Esc or until the script ends, which leaves the screen
 * open for inspection. The checks read palette entries as states: 9 is the highlight, 14 the
 * option in force, 5 an option not chosen. The headings are probed at column 7 in rows 6, 9, 12
 * and 15, the options at column 32.
 */
#include "dialogs/settings_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/scripted.h"
#include "platform/video.h"
#include "screen/screen.h"
#include "settings/print_settings.h"

namespace {

namespace scripted = platform::scripted;

class SettingsScreenTest : public ::testing::Test {
 protected:
  void Start(const std::string& keys) {
    scripted::Start(keys);
    ScreenInit();
    PrintSettings.SnowCheck = 0;  // the default, not the adapter's first guess
  }
  // Runs the screen; the script decides where it ends (Esc or script end).
  int RunScreen() {
    return scripted::Run([] { SettingsScreen(); });
  }
  // Expected colours are given as palette entries, not fixed attributes, so the tests do not
  // depend on the actual colours.
  static std::uint8_t Colour(ColourIndex index) { return AttributeOf(index); }
};

TEST_F(SettingsScreenTest, DrawsTheBoxExactly) {
  Start("");
  EXPECT_EQ(RunScreen(), scripted::kScriptExhausted);
  // Three rows look longer here than on the screen because of their escaped backslash and quotes.
  const std::vector<std::string> expected = {
      "   ╔══════════════════ Установка и сохранение параметров ══════════════════╗",
      "   ║ ┌───────────────┐       ┌─ LPT1  (основной принтер)                   ║",
      "   ║ │ Куда печатать ├───────┼─ LPT2                                       ║",
      "   ║ └───────┬───────┘       └─ LPT3                                       ║",
      "   ║ ┌───────┴───────┐                                                     ║",
      "   ║ │ Тип принтера  ├───────┬─ Epson FX     (если выбрать Epson, то будет ║",
      "   ║ └───────┬───────┘       └─ Графический   использована загрузка шрифта)║",
      "   ║ ┌───────┴────────────┐                                                ║",
      "   ║ │ Управляющий символ ├──── \\  (с него начинаются команды, включенные  ║",
      "   ║ └───────┬────────────┘         в печатаемый текст для изменения фонта)║",
      "   ║ ┌───────┴────────────┐                                                ║",
      "   ║ │ Подавление \"снега\" ├──┬─ Нет (если при работе на экране сильная     ║",
      "   ║ └────────────────────┘  └─ Да   помеха, то укажите \"Да\")              ║",
      "   ║                                                                       ║",
      "   ╚═══════ Esc - конец установки,  F9 - сохранение всех параметров ═══════╝",
  };
  // Fifteen rows from screen row 4, so the last one, the border with the key hints, is row 18.
  // Trailing blanks are cut because the expected strings have none.
  for (int i = 0; i < 15; ++i) {
    std::string row = scripted::ScreenRow(4 + i);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    EXPECT_EQ(row, expected[static_cast<std::size_t>(i)]) << "row " << 4 + i;
  }
  EXPECT_EQ(scripted::AttributeAt(13, 18), Colour(12));  // "Esc"
  EXPECT_EQ(scripted::AttributeAt(37, 18), Colour(12));  // "F9"
  EXPECT_EQ(scripted::AttributeAt(7, 6), Colour(9));     // the first heading is highlighted
}

TEST_F(SettingsScreenTest, ShowsTheValuesInForce) {
  Start("");
  // Ports count from 0 and LPT1 is in row 5, so port 1 is LPT2 in row 6.
  PrintSettings.PrinterPort = 1;
  PrintSettings.ControlChar = '#';
  RunScreen();
  EXPECT_EQ(scripted::AttributeAt(32, 5), Colour(5));
  EXPECT_EQ(scripted::AttributeAt(32, 6), Colour(14));
  EXPECT_EQ(scripted::AttributeAt(32, 7), Colour(5));
  // The type was not preset: the default 1 is the second option, one row below Epson in row 9.
  EXPECT_EQ(scripted::AttributeAt(32, 10), Colour(14));  // graphic printer
  EXPECT_EQ(scripted::CharAt(33, 12), '#');
  EXPECT_EQ(scripted::AttributeAt(32, 15), Colour(14));  // no snow suppression
}

TEST_F(SettingsScreenTest, ChoosingAPortWalksTheGroup) {
  // A single Enter opens the group, and the script ends there, which shows that the highlight
  // starts on the value in force and not on the first option.
  Start("<Enter>");
  PrintSettings.PrinterPort = 1;
  RunScreen();
  EXPECT_EQ(scripted::AttributeAt(32, 6), Colour(9));  // highlight on LPT2, the port in force

  // From LPT2 the first Down goes to LPT3 and the second wraps round to LPT1, so the port runs 1,
  // 2, 0 before Enter takes it and the highlight moves on to the next heading.
  Start("<Enter><Down><Down><Enter>");
  PrintSettings.PrinterPort = 1;
  RunScreen();
  EXPECT_EQ(PrintSettings.PrinterPort, 0);
  EXPECT_EQ(scripted::AttributeAt(32, 5), Colour(14));  // LPT1 chosen
  EXPECT_EQ(scripted::AttributeAt(32, 6), Colour(5));   // the highlight left LPT2 with Down
  EXPECT_EQ(scripted::AttributeAt(7, 9), Colour(9));    // on "Тип принтера"
}

TEST_F(SettingsScreenTest, RightOnAHeadingEntersAndLeftOnAnOptionChooses) {
  // Down reaches the printer type, Right enters its group on the value in force, 1, and Left takes
  // that option; here Left confirms, it does not cancel.
  Start("<Down><Right><Left>");
  RunScreen();
  EXPECT_EQ(PrintSettings.PrinterType, 1);
  EXPECT_EQ(scripted::AttributeAt(7, 12), Colour(9));  // moved on to the control character

  // With Up between them the highlight goes from option 1 to option 0, so the same Left now stores
  // 0.
  Start("<Down><Right><Up><Left>");
  RunScreen();
  EXPECT_EQ(PrintSettings.PrinterType, 0);
}

TEST_F(SettingsScreenTest, HeadingsCycleWithUpAndDown) {
  struct Case {
    const char* keys;
    int column, row;
  };
  // Four headings form a ring starting at row 6. One Up wraps to row 15, four Downs come back to
  // row 6, two Downs stop at row 12, and three Ups pass 15 and 12 to reach 9.
  for (const Case& c : {Case{"<Up>", 7, 15}, Case{"<Down><Down><Down><Down>", 7, 6},
                        Case{"<Down><Down>", 7, 12}, Case{"<Up><Up><Up>", 7, 9}}) {
    SCOPED_TRACE(c.keys);
    Start(c.keys);
    RunScreen();
    EXPECT_EQ(scripted::AttributeAt(c.column, c.row), Colour(9));
  }
}

TEST_F(SettingsScreenTest, ControlCharacterField) {
  struct Case {
    const char* keys;
    std::uint8_t expected;
    int highlight_column, highlight_row;  // a cell of the item the highlight ends on
  };
  // Two Downs and Enter open the field in these cases. A typed character is taken at once, without
  // Enter, while Del needs Enter to store the blank. Esc and Left both keep the old backslash but
  // differ in where the highlight goes: Esc to the field at column 32, Left to the heading at
  // column 7.
  for (const Case& c : {
           Case{"<Down><Down><Enter>#", '#', 7, 15},             // on to snow suppression
           Case{"<Down><Down><Enter><Del><Enter>", ' ', 7, 15},  // a blank: commands off
           Case{"<Down><Down><Enter><Esc>", '\\', 32, 12},       // Esc: the field again
           Case{"<Down><Down><Enter><Left>", '\\', 7, 12},       // back to its heading
       }) {
    SCOPED_TRACE(c.keys);
    Start(c.keys);
    RunScreen();
    EXPECT_EQ(PrintSettings.ControlChar, c.expected);
    EXPECT_EQ(scripted::AttributeAt(c.highlight_column, c.highlight_row), Colour(9));
  }
}

TEST_F(SettingsScreenTest, ChoosingSnowSuppressionReturnsToItsHeading) {
  // Up wraps from the first heading to the last, Enter opens its group on 0, and Down and Enter
  // store 1. There is no heading below to move on to, so the highlight goes back to this group's
  // own heading and not to the first.
  Start("<Up><Enter><Down><Enter>");
  RunScreen();
  EXPECT_EQ(PrintSettings.SnowCheck, 1);
  EXPECT_EQ(scripted::AttributeAt(7, 15), Colour(9));
  EXPECT_EQ(scripted::AttributeAt(32, 16), Colour(14));
}

TEST_F(SettingsScreenTest, HelpTopicFollowsTheItem) {
  Start("<Down><Down><F1>");
  RunScreen();  // the script ends while the help box is open
  // The settings box begins in row 4, so a title found in row 2 can only belong to the help box,
  // which for this topic fills the whole height.
  std::string row = scripted::ScreenRow(2);
  EXPECT_NE(row.find("У П Р А В Л Я Ю Щ И Й"), std::string::npos) << row;
}

TEST_F(SettingsScreenTest, EscRestoresTheScreenAndColours) {
  // The two Enters open the port group and take port 0, which moves the highlight to a heading;
  // Esc there leaves the screen. The exit code 0 below shows that SettingsScreen returned and the
  // script did not run out.
  Start("<Enter><Enter><Esc>");
  std::vector<std::uint8_t> before;
  std::vector<std::uint8_t> after;
  std::array<std::uint8_t, 16> palette_before{};
  const int code = scripted::Run([&] {
    WriteText(1, 1, 80, 25, "menu underneath", 5);
    // A colour of the caller's own in the entry that marks options in force: the screen must put
    // back this value, not a standard one.
    Screen.ColourPalette[14] = 0x7C;
    palette_before = Screen.ColourPalette;
    const std::uint8_t* video = platform::VideoMemory();
    before.assign(video, video + 4000);
    SettingsScreen();
    // Same pointer as before the call, since video memory stays in place; the copy is taken right
    // after the return, before anything else can draw.
    after.assign(video, video + 4000);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(after, before);
  EXPECT_EQ(Screen.ColourPalette, palette_before);
  // The palettes saved on entry must be taken off again, or the depth would grow with each visit
  // to the screen.
  EXPECT_EQ(Screen.PaletteDepth, 0);
  EXPECT_EQ(PrintSettings.PrinterPort, 0);  // the choice stays after Esc
}

}  // namespace
