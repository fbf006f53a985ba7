/*
 * Draws with the screen primitives and reads the characters and attributes back from the scripted
 * video memory. Coordinates count from 1, and a full-screen WriteText with an empty string serves
 * as the clear that gives a test a known background. The palettes, their save depth and the snow
 * setting live in the globals Screen and PrintSettings, which several tests change directly before
 * drawing.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/video.h"
#include "tests/support/attribute_map.h"
#include "tests/support/screen_fixture.h"

namespace {

namespace scripted = platform::scripted;

using PrimitivesTest = ScreenTest;

TEST_F(PrimitivesTest, WriteTextPadsWithBlanksAndCutsLongText) {
  WriteText(1, 1, 80, 25, std::string(2000, '.'), 12);
  WriteText(3, 2, 5, 2, "abcdefghijklm", 1);  // 13 characters into 10 cells
  EXPECT_EQ(Text(2, 1, 8), "..abcde.");
  EXPECT_EQ(Text(3, 3, 5), "fghij");
  EXPECT_EQ(Text(4, 3, 5), ".....");  // the rest is not shown
  WriteText(3, 5, 4, 1, "ab", 2);
  EXPECT_EQ(Text(5, 3, 4), "ab  ");
  WriteText(3, 6, 3, 1, "", 0);
  EXPECT_EQ(Text(6, 3, 3), "   ");
  // An empty text still fills its rectangle: columns 3 to 5 take the new attribute, and column 6
  // keeps the background.
  EXPECT_EQ(AttributeMap(6, 3, 4, {{0x1F, 'W'}, {0x07, '.'}}), "WWW.");
  // Column 2 lies just left of the 5 by 2 rectangle, and column 7 of row 3 is its last cell.
  EXPECT_EQ(Attr(2, 2), 0x07);
  EXPECT_EQ(Attr(7, 3), 0x30);
}

TEST_F(PrimitivesTest, WriteTextRowPassingColumn80ContinuesOnTheNextRow) {
  // From column 2 only 79 of the 80 characters fit on row 1; the last one goes to column 1 of row
  // 2.
  WriteText(2, 1, 80, 1, std::string(80, 'x'), 0);
  EXPECT_EQ(Text(1, 2, 79), std::string(79, 'x'));
  EXPECT_EQ(scripted::CharAt(1, 2), 'x');
  EXPECT_EQ(scripted::CharAt(2, 2), ' ');
}

TEST_F(PrimitivesTest, NothingIsDrawnForEmptyRectangles) {
  WriteText(1, 1, 80, 25, "", 12);
  // The length is given because the image may hold zero bytes; 4000 is 80 x 25 cells of two bytes.
  // Comparing it whole catches a change in any cell.
  const std::string before = std::string(reinterpret_cast<char*>(platform::VideoMemory()), 4000);
  WriteText(5, 5, 0, 3, "abc", 1);
  WriteText(5, 5, 3, 0, "abc", 1);
  WriteText(5, 5, -2, 3, "abc", 1);
  PaintArea(5, 5, 0, 3, 1);
  PaintArea(5, 5, 3, -1, 1);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(platform::VideoMemory()), 4000), before);
}

// Calls outside the limits of the screen must never reach memory beyond the
// 4000 bytes (the sanitizer build watches this) and keep what lies on the
// screen.
TEST_F(PrimitivesTest, RectanglesOffTheScreenAreClipped) {
  WriteText(1, 1, 80, 25, "", 12);
  WriteText(75, 25, 10, 3, "abcdefghij0123456789", 1);
  EXPECT_EQ(Text(25, 75, 6), "abcdef");  // the row runs to the last cell, no further
  // The six cells are columns -3 to 2, so "1234" falls on -3 to 0 and "56" on columns 1 and 2.
  WriteText(-3, 1, 6, 1, "123456", 1);   // cells before the first one are dropped
  EXPECT_EQ(Text(1, 1, 2), "56");
  // Row 0 takes "uvw" with it, and row 1 still gets its own part of the text, "xyz".
  WriteText(1, 0, 3, 2, "uvwxyz", 1);
  EXPECT_EQ(Text(1, 1, 3), "xyz");
  PaintArea(79, 24, 10, 5, 10);
  EXPECT_EQ(Attr(80, 25), 0x4F);
  PaintAreaRaw(1, -5, 80, 200, 0x12);
  EXPECT_EQ(Attr(1, 1), 0x12);
  EXPECT_EQ(Attr(80, 25), 0x12);
  // Nothing of these two rectangles is on the screen; the calls just have to return without
  // touching other memory.
  WriteText(1000, 1000, 80, 5, "x", 1);
  WriteText(-1000, -1000, 80, 5, "x", 1);
}

TEST_F(PrimitivesTest, WidthOverEightyIsHeldToOneScreenRow) {
  WriteText(1, 1, 80, 25, "", 12);
  // The text is also consumed 80 characters to a row: the second row starts with the 81st
  // character, not the 121st.
  WriteText(1, 3, 120, 2, std::string(80, 'a') + std::string(80, 'b'), 1);
  EXPECT_EQ(Text(3), std::string(80, 'a'));
  EXPECT_EQ(Text(4), std::string(80, 'b'));
  EXPECT_EQ(Text(5, 1, 1), " ");
}

TEST_F(PrimitivesTest, PaintAreaChangesAttributesOnly) {
  WriteText(1, 1, 80, 25, "", 12);
  WriteText(10, 10, 6, 1, "keepme", 0);
  PaintArea(11, 10, 3, 1, 9);
  EXPECT_EQ(Text(10, 10, 6), "keepme");
  EXPECT_EQ(Attr(10, 10), 0x1F);
  EXPECT_EQ(Attr(11, 10), 0x2F);
  EXPECT_EQ(Attr(13, 10), 0x2F);
  EXPECT_EQ(Attr(14, 10), 0x1F);
  // PaintAreaRaw takes the attribute byte itself, where PaintArea takes a palette index.
  PaintAreaRaw(10, 10, 1, 1, 0xCE);
  EXPECT_EQ(Attr(10, 10), 0xCE);
  EXPECT_EQ(Text(10, 10, 1), "k");
}

TEST_F(PrimitivesTest, ColourIndexLooksUpThePaletteOfTheAdapter) {
  struct Case {
    bool monochrome;
    ColourIndex index;
    std::uint8_t attribute;
  };
  for (const Case& c : {Case{false, 4, 0x20}, Case{true, 4, 0x70}, Case{false, 0, 0x1F},
                        Case{true, 1, 0x0F}, Case{false, 10, 0x4F}, Case{true, 15, 0x07}}) {
    Start("", c.monochrome);
    EXPECT_EQ(Screen.IsColour, c.monochrome ? 0 : 1);
    WriteText(1, 2, 1, 1, "x", c.index);
    EXPECT_EQ(Attr(1, 2), c.attribute) << "mono " << c.monochrome << " index " << int{c.index};
  }
}

TEST_F(PrimitivesTest, ScreenInitReadsTheEquipmentByte) {
  Start("", true);
  EXPECT_EQ(Screen.IsColour, 0);
  // Start picks the adapter, so it has to come before ScreenInit. SnowCheck then follows the
  // adapter: 0 for monochrome, 1 for colour.
  ScreenInit();
  EXPECT_EQ(PrintSettings.SnowCheck, 0);
  Start("", false);
  ScreenInit();
  EXPECT_EQ(Screen.IsColour, 1);
  EXPECT_EQ(PrintSettings.SnowCheck, 1);
  EXPECT_EQ(Screen.VideoMemory, platform::VideoMemory());
}

TEST_F(PrimitivesTest, IndexAboveFifteenTakesEntryFifteen) {
  Screen.ColourPalette[15] = 0x5A;
  // The index is held at 15, not wrapped: 200 modulo 16 would pick entry 8 and miss the 0x5A.
  WriteText(1, 2, 1, 1, "x", 200);
  EXPECT_EQ(Attr(1, 2), 0x5A);
}

TEST_F(PrimitivesTest, PopRestoresWhatPushSaved) {
  PushColours();
  Screen.ColourPalette[15] = 0x60;
  Screen.MonoPalette[15] = 0x70;
  PopColours();
  EXPECT_EQ(Screen.ColourPalette[15], 0x07);
  EXPECT_EQ(Screen.MonoPalette[15], 0x07);
  Screen.ColourPalette[3] = 0x44;
  PopColours();  // nothing pushed: nothing changes
  EXPECT_EQ(Screen.ColourPalette[3], 0x44);
  // The surplus pop must not take the depth below zero, or the next push would no longer pair with
  // its pop.
  EXPECT_EQ(Screen.PaletteDepth, 0);
}

TEST_F(PrimitivesTest, NestedPushesBeyondTenStayPaired) {
  for (int level = 1; level <= 12; ++level) {
    PushColours();
    // Written after the push, so push n saves the value n - 1, and the first push saves the
    // original 0x1A.
    Screen.ColourPalette[11] = static_cast<std::uint8_t>(level);
  }
  EXPECT_EQ(Screen.PaletteDepth, 12);
  // The eleventh and twelfth levels were not stored; their pops restore
  // nothing, and the ten stored levels come back in order.
  PopColours();
  PopColours();
  EXPECT_EQ(Screen.ColourPalette[11], 12);
  PopColours();
  // This pop belongs to the tenth push, made while the entry was still 9. Nine more pops reach the
  // first push.
  EXPECT_EQ(Screen.ColourPalette[11], 9);
  for (int i = 0; i < 9; ++i) PopColours();
  EXPECT_EQ(Screen.ColourPalette[11], 0x1A);
  EXPECT_EQ(Screen.PaletteDepth, 0);
}

TEST_F(PrimitivesTest, SnowCheckChangesNothingOnTheScreen) {
  const auto draw = [] {
    // Clearing first gives both runs the same start, so a difference can only come from the snow
    // setting.
    WriteText(1, 1, 80, 25, "", 12);
    WriteText(7, 3, 20, 4, std::string(70, 'q'), 2);
    PaintArea(9, 4, 5, 2, 9);
    PaintAreaRaw(1, 25, 80, 1, 0x31);
    return std::string(reinterpret_cast<char*>(platform::VideoMemory()), 4000);
  };
  PrintSettings.SnowCheck = 0;
  const std::string without = draw();
  PrintSettings.SnowCheck = 1;
  EXPECT_EQ(draw(), without);
}

TEST_F(PrimitivesTest, RestoreScreenPutsBackTheSavedImage) {
  WriteText(1, 1, 80, 25, "before", 5);
  ScreenImageBuffer image;
  SaveScreen(image);
  WriteText(1, 1, 80, 25, "after", 10);
  RestoreScreen(image);
  EXPECT_EQ(Text(1, 1, 7), "before ");
  // The last cell held 0x4F after the second write, so 0x70 shows that attributes come back too,
  // up to the end of the screen.
  EXPECT_EQ(Attr(80, 25), 0x70);
}

}  // namespace
