/*
 * Draws windows on the scripted 80 by 25 screen and compares the resulting characters, attributes
 * and cursor place with exact values. SetUp first fills the screen with dots, so that a cell the
 * window changed stands out from one it left alone. DrawWindow takes the place and size of the
 * inner area, and the frame lies one cell outside it. Loops over several cases call SetUp again to
 * start each on a fresh screen.
 */
#include "screen/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/scripted.h"
#include "tests/support/screen_fixture.h"

namespace {

namespace scripted = platform::scripted;

class WindowTest : public ScreenTest {
 protected:
  void SetUp() override {
    Start();
    WriteText(1, 1, 80, 25, std::string(2000, '.'), 12);
  }
  // Screen rows as UTF-8, trailing dots of the background kept.
  static std::string Row(int row) { return scripted::ScreenRow(row); }
  // A frame character is several bytes in UTF-8, so the string constructor that repeats one char
  // cannot build a row of them.
  static std::string Repeat(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
  }
};

TEST_F(WindowTest, SettingsWindowHasItsFrameAndCentredTitle) {
  // Column 5 and width 71 put the frame in columns 4 and 76, which leaves 3 dots before it and 4
  // after. The title has 35 characters, so 71 - 35 = 36 free cells split into 18 and 18.
  DrawWindow(5, 5, 71, 13, 1, platform::Utf8ToCp866(" Установка и сохранение параметров "));
  const std::string dots3 = "...";
  const std::string dots4 = "....";
  const std::string inner(71, ' ');
  EXPECT_EQ(Row(4), dots3 + "╔" + Repeat("═", 18) + " Установка и сохранение параметров " +
                        Repeat("═", 18) + "╗" + dots4);
  for (int row = 5; row <= 17; ++row) {
    EXPECT_EQ(Row(row), dots3 + "║" + inner + "║" + dots4) << "row " << row;
  }
  EXPECT_EQ(Row(18), dots3 + "╚" + Repeat("═", 71) + "╝" + dots4);
  EXPECT_EQ(Row(3), std::string(80, '.'));
  EXPECT_EQ(Row(19), std::string(80, '.'));
  for (const auto& [column, row] : std::vector<std::pair<int, int>>{
           {4, 4}, {76, 4}, {4, 18}, {76, 18}, {5, 5}, {75, 17}, {40, 4}}) {
    EXPECT_EQ(Attr(column, row), 0x30) << column << "," << row;
  }
  EXPECT_EQ(Attr(3, 4), 0x07);
  EXPECT_EQ(Attr(77, 18), 0x07);
  EXPECT_EQ(Screen.TextAttribute, 0x30);
}

TEST_F(WindowTest, TitleIsCutToTheWidthAndOddRestGoesRight) {
  const std::string before(8, '.');
  DrawWindow(10, 5, 6, 2, 0, "abcdefghij");
  EXPECT_EQ(Row(4), before + "╔abcdef╗" + std::string(64, '.'));
  DrawWindow(10, 10, 6, 2, 0, "abc");
  EXPECT_EQ(Row(9), before + "╔═abc══╗" + std::string(64, '.'));
  DrawWindow(10, 15, 4, 1, 0, "");
  EXPECT_EQ(Row(14), before + "╔════╗" + std::string(66, '.'));
  EXPECT_EQ(Row(15), before + "║    ║" + std::string(66, '.'));
  EXPECT_EQ(Row(16), before + "╚════╝" + std::string(66, '.'));
}

TEST_F(WindowTest, WindowWithoutRoomForItsFrameIsOnlyCleared) {
  struct Case {
    int x, y, width, height;
  };
  // The frame would need column 0, row 0, column 81 and row 26 in turn.
  for (const Case& c :
       {Case{1, 5, 10, 3}, Case{5, 1, 10, 3}, Case{71, 5, 10, 3}, Case{5, 23, 10, 3}}) {
    SetUp();
    DrawWindow(c.x, c.y, c.width, c.height, 0, "title");
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const bool inside =
            column >= c.x && column < c.x + c.width && row >= c.y && row < c.y + c.height;
        // DrawWindow parks the cursor in this cell, which the next test covers.
        if (column == 1 && row == 1) continue;
        EXPECT_EQ(scripted::CharAt(column, row), inside ? ' ' : '.')
            << c.x << "," << c.y << " at " << column << "," << row;
      }
    }
  }
}

TEST_F(WindowTest, CursorIsParkedOnAnInvisibleCornerCell) {
  struct Case {
    ColourIndex colour;
    std::uint8_t corner;
  };
  // Foreground equal to background, as in 0x11 and 0x77, is what hides the cursor.
  for (const Case& c : {Case{0, 0x11}, Case{5, 0x77}}) {
    SetUp();
    platform::SetCursor(30, 12);
    DrawWindow(1, 1, 80, 25, c.colour, "");
    EXPECT_EQ(Attr(1, 1), c.corner);
    EXPECT_EQ(Attr(2, 1), AttributeOf(c.colour));
    EXPECT_EQ(scripted::CursorColumn(), 1);
    EXPECT_EQ(scripted::CursorRow(), 1);
  }
  // A window away from the corner hides the cursor in what is there: a
  // blinking cell keeps its background and takes the blink bit as intensity.
  SetUp();
  // 0xC7 has background 4 and the blink bit. Its high half C becomes the foreground and the
  // background stays 4, which gives 0x4C.
  PaintAreaRaw(1, 1, 1, 1, 0xC7);
  DrawWindow(10, 10, 5, 5, 1, "");
  EXPECT_EQ(Attr(1, 1), 0x4C);
}

}  // namespace
