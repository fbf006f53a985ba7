/*
 * Checks the help texts as data and the help box as drawn on the scripted screen. The topic tests
 * measure the texts against their layouts without any machine. The box tests call Start, which
 * also sets up the palettes, and run ShowHelp inside scripted::Run. With an empty key script the
 * run stops while ShowHelp waits for a key, so the box is still on the screen when the checks read
 * it; with keys in the script ShowHelp returns, and the screen, cursor and palette must be as they
 * were.
 */
#include "dialogs/help.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/help_topics.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "platform/scripted.h"
#include "platform/video.h"
#include "screen/screen.h"

namespace {

namespace scripted = platform::scripted;

class HelpTest : public ::testing::Test {
 protected:
  void Start(const std::string& keys, bool monochrome = false) {
    scripted::Start(keys, monochrome);
    ScreenInit();
  }
  // Rows 1..25 of the snapshot, columns 15..63.
  static std::string BoxRow(int row) {
    const std::string line = scripted::ScreenRow(row);
    // The snapshot is UTF-8: cut by characters, not bytes.
    std::u32string wide;
    // The loop has no step of its own because DecodeUtf8 moves pos forward. A sequence it cannot
    // decode counts as one '?', which keeps the later columns in place.
    for (std::size_t pos = 0; pos < line.size();)
      wide += platform::DecodeUtf8(line, pos).value_or(U'?');
    std::string out;
    // Indexes 14 to 62 are columns 15 to 63, the 49 columns of the box with its borders.
    for (std::size_t i = 14; i < 63 && i < wide.size(); ++i) platform::AppendUtf8(out, wide[i]);
    return out;
  }
};

TEST(HelpTopicsTest, EveryTopicFitsItsLayout) {
  for (const HelpTopic& topic : AllHelpTopics()) {
    SCOPED_TRACE(topic.number);
    const HelpLayoutRows rows = RowsOf(topic.layout);
    // Both rows are inclusive, hence the + 1: body rows 11 to 16, for example, take 16 - 11 + 1 =
    // 6 lines.
    EXPECT_LE(static_cast<int>(topic.body.size()), rows.last_body - rows.first_body + 1);
    for (const char* row : topic.body) {
      // 47 is the box width of 49 less its two borders. The length is taken in CP866, where a
      // character is one byte; in UTF-8 a Cyrillic letter would count as two.
      EXPECT_LE(platform::Utf8ToCp866(row).size(), 47u) << row;
      // Any '?' fails, so a help text cannot contain a question mark of its own.
      EXPECT_EQ(platform::Utf8ToCp866(row).find('?'), std::string::npos) << row;
    }
    if (rows.title != 0) {
      ASSERT_NE(topic.title, nullptr);
      // A title spans the full 49 columns, two more than a body line may, so it must be padded to
      // exactly that width.
      EXPECT_EQ(platform::Utf8ToCp866(topic.title).size(), 49u);
    } else {
      EXPECT_EQ(topic.title, nullptr);
    }
  }
}

TEST(HelpTopicsTest, EveryCallerHasItsTopic) {
  for (int topic : {10, 20, 30, 31, 32, 40, 41, 50,  51,  52,  53,  54, 55,
                    59, 60, 70, 80, 90, 92, 93, 100, 111, 112, 113, 114}) {
    EXPECT_NE(FindHelpTopic(topic), nullptr) << topic;
  }
  // 91 has no topic, and the unknown-topic test below relies on that; giving this number a text
  // would break both.
  EXPECT_EQ(FindHelpTopic(91), nullptr);
}

TEST_F(HelpTest, PrintTopicIsDrawnInLayoutA) {
  // The script ends while the box is shown, so the snapshot holds the box.
  Start("");
  EXPECT_EQ(scripted::Run([] { ShowHelp(10); }), scripted::kScriptExhausted);
  const std::vector<std::string> expected = {
      "╔═══════════════════════════════════════════════╗",
      "║               П  Е  Ч  А  Т  Ь                ║",
      "╟───────────────────────────────────────────────╢",
      "║ Если параметры печати уже заданы верно,       ║",
      "║ нажмите ENTER. Программа загрузит выбранный   ║",
      "║ шрифт в принтер и покажет начало первого      ║",
      "║ листа файла; дальше файл можно листать        ║",
      "║ и печатать.                                   ║",
      "║                                               ║",
      "╟───────────────────────────────────────────────╢",
      "║ Для продолжения работы  нажмите любую клавишу ║",
      "╚═══════════════════════════════════════════════╝",
  };
  // The twelve expected strings are screen rows 8 to 19.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(BoxRow(8 + i), expected[i]) << "row " << 8 + i;
  EXPECT_EQ(scripted::AttributeAt(16, 9), 0x2E);   // title in entry 15 = yellow on green
  EXPECT_EQ(scripted::AttributeAt(15, 9), 0x2F);   // its border in entry 9
  EXPECT_EQ(scripted::AttributeAt(40, 18), 0x2E);  // footer
  EXPECT_EQ(scripted::AttributeAt(40, 12), 0x2F);  // body
}

TEST_F(HelpTest, ControlCharacterTopicFillsTheWholeHeight) {
  Start("");
  scripted::Run([] {
    // Marks a cell left of the box: the X must survive, and column 14, next to the border in
    // column 15, must stay blank.
    WriteText(1, 1, 1, 1, "X", 12);
    ShowHelp(113);
  });
  EXPECT_EQ(BoxRow(1), "╔═══════════════════════════════════════════════╗");
  EXPECT_EQ(BoxRow(2), "║      У П Р А В Л Я Ю Щ И Й   С И М В О Л      ║");
  EXPECT_EQ(BoxRow(24), "║ Для продолжения работы  нажмите любую клавишу ║");
  EXPECT_EQ(BoxRow(25), "╚═══════════════════════════════════════════════╝");
  EXPECT_EQ(scripted::CharAt(1, 1), 'X');
  EXPECT_EQ(scripted::CharAt(14, 12), ' ');
}

TEST_F(HelpTest, NumberingTopicsBeginLikeTheirHeading) {
  std::vector<std::string> rows[3];
  const int topics[3] = {90, 92, 93};
  for (int i = 0; i < 3; ++i) {
    // The previous run stopped with its box still open, so each topic gets a fresh machine.
    Start("");
    scripted::Run([&] { ShowHelp(topics[i]); });
    // Only these five rows have to agree; further down the three topics may differ.
    for (int row : {8, 9, 10, 11, 12}) rows[i].push_back(BoxRow(row));
  }
  EXPECT_EQ(rows[1], rows[0]);
  EXPECT_EQ(rows[2], rows[0]);
}

TEST_F(HelpTest, KeysTypedDuringTheBoxAreAllDiscardedAndTheScreenComesBack) {
  // Five keys are waiting when the box opens. One is enough to close it, and the other four must
  // be dropped too, or they would act on the screen underneath.
  Start("abc<F1>x");
  std::vector<std::uint8_t> before;
  // Neither 0 nor 1, so the check below also fails if the run ends before ShowHelp returns.
  int keys_after = -1;
  const int code = scripted::Run([&] {
    WriteText(1, 3, 80, 3, "underneath", 4);
    platform::SetCursor(7, 4);
    const std::uint8_t* video = platform::VideoMemory();
    // 80 columns by 25 rows at two bytes a cell, character and attribute, make 4000 bytes; a
    // change of colour alone is caught as well.
    before.assign(video, video + 4000);
    ShowHelp(50);
    keys_after = platform::KeyPressed() ? 1 : 0;
    const std::uint8_t* after = platform::VideoMemory();
    EXPECT_EQ(std::vector<std::uint8_t>(after, after + 4000), before);
    EXPECT_EQ(platform::CursorColumn(), 7);
    EXPECT_EQ(platform::CursorRow(), 4);
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(keys_after, 0);
  EXPECT_EQ(Screen.PaletteDepth, 0);
  // While the box is open its title is drawn in entry 15 as 0x2E, as the print topic test shows;
  // after it closes the caller's 0x07 must be back.
  EXPECT_EQ(Screen.ColourPalette[15], 0x07);
}

TEST_F(HelpTest, UnknownTopicDrawsNothingButWaitsForAKey) {
  Start("");
  std::vector<std::uint8_t> before;
  EXPECT_EQ(scripted::Run([&] {
              const std::uint8_t* video = platform::VideoMemory();
              before.assign(video, video + 4000);
              // The exhausted script proves that ShowHelp still asked for a key although it had
              // nothing to draw.
              ShowHelp(91);
            }),
            scripted::kScriptExhausted);
  const std::uint8_t* video = platform::VideoMemory();
  EXPECT_EQ(std::vector<std::uint8_t>(video, video + 4000), before);
}

TEST_F(HelpTest, MonochromeTitleUsesTheCallersEntry15) {
  Start("", /*monochrome=*/true);
  ASSERT_EQ(Screen.IsColour, 0);
  // Set after Start, which initialises the screen. On a colour adapter the title gets the box's
  // own colour; on monochrome it takes what the caller left in this entry.
  Screen.MonoPalette[15] = 0x70;
  scripted::Run([] { ShowHelp(10); });
  EXPECT_EQ(scripted::AttributeAt(16, 9), 0x70);
  EXPECT_EQ(scripted::AttributeAt(20, 12), 0x07);
}

}  // namespace
