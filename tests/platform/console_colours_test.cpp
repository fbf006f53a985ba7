// DOS attributes on a terminal.
#include <gtest/gtest.h>

#include "platform/console/terminal_colours.h"

namespace platform::console {
namespace {

TEST(ConsoleColours, DosColoursInAnsiOrder) {
  // black blue green cyan red magenta brown grey, then the bright ones.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(AnsiColour(dos), expected[dos]) << dos;
}

struct StyleCase {
  const char* name;
  std::uint8_t attribute;
  ColourDepth depth;
  CellStyle style;
};

constexpr auto k16 = ColourDepth::kSixteen;
constexpr auto k8 = ColourDepth::kEight;
constexpr auto kMono = ColourDepth::kNone;

// CellStyle fields: foreground, background, bold, blink, reverse, underline, blank.
const StyleCase kStyleCases[] = {
    {"white on blue, 16 colours", 0x1F, k16, {15, 4, false, false, false, false, false}},
    {"white on blue, 8 colours: bold", 0x1F, k8, {7, 4, true, false, false, false, false}},
    {"yellow on blue", 0x1E, k16, {11, 4, false, false, false, false, false}},
    {"white on brown", 0x6F, k16, {15, 3, false, false, false, false, false}},
    {"black on cyan", 0x30, k16, {0, 6, false, false, false, false, false}},
    {"white on red", 0x4F, k8, {7, 1, true, false, false, false, false}},
    {"blink bit blinks, background keeps 3 bits",
     0x9E,
     k16,
     {11, 4, false, true, false, false, false}},
    {"hidden cursor cell 11h", 0x11, k16, {4, 4, false, false, false, false, true}},
    {"hidden cursor cell 77h", 0x77, k8, {7, 7, false, false, false, false, true}},
    {"grey on black", 0x07, k16, {7, 0, false, false, false, false, false}},
    {"mono normal", 0x07, kMono, {7, 0, false, false, false, false, false}},
    {"mono bright", 0x0F, kMono, {7, 0, true, false, false, false, false}},
    {"mono reverse", 0x70, kMono, {7, 0, false, false, true, false, false}},
    {"mono underline", 0x01, kMono, {7, 0, false, false, false, true, false}},
    {"mono invisible dark", 0x00, kMono, {7, 0, false, false, false, false, true}},
    {"mono invisible light", 0x77, kMono, {7, 0, false, false, true, false, true}},
    {"mono bright blinking", 0x8F, kMono, {7, 0, true, true, false, false, false}},
};

TEST(ConsoleColours, StyleOfAttribute) {
  for (const StyleCase& c : kStyleCases) {
    EXPECT_EQ(StyleOfAttribute(c.attribute, c.depth), c.style) << c.name;
  }
}

TEST(ConsoleColours, DepthOfTerminal) {
  struct Case {
    const char* name;
    int colours;
    int pairs;
    ColourDepth depth;
  };
  const Case cases[] = {
      {"linux, xterm, screen, rxvt", 8, 64, k8},
      {"xterm-256color", 256, 65536, k16},
      {"16 colours in 64 pairs: bright as bold", 16, 64, k8},
      {"16 colours in 256 pairs", 16, 256, k16},
      {"too few pairs", 8, 63, kMono},
      {"no colours", 0, 0, kMono},
  };
  for (const Case& c : cases) EXPECT_EQ(DepthOfTerminal(c.colours, c.pairs), c.depth) << c.name;
}

// Every attribute shows through a pair the depth sets up, whose colours are
// the attribute's: pair 0 grey on black, as curses paints it.
TEST(ConsoleColours, EveryAttributeHasItsOwnPair) {
  for (const ColourDepth depth : {k8, k16}) {
    const int used = ColourPairsUsed(depth);
    for (int attribute = 0; attribute < 256; ++attribute) {
      const CellStyle style = StyleOfAttribute(static_cast<std::uint8_t>(attribute), depth);
      const int pair = ColourPairOf(style, depth);
      ASSERT_GE(pair, 0) << attribute;
      ASSERT_LT(pair, used) << attribute;
      const PairColours colours = pair == 0 ? PairColours{7, 0} : ColoursOfPair(pair, depth);
      EXPECT_EQ(colours.foreground, style.foreground) << attribute;
      EXPECT_EQ(colours.background, style.background) << attribute;
    }
  }
  EXPECT_LE(ColourPairsUsed(k8), 64);
}

TEST(ConsoleColours, CursorHiddenWhereForegroundEqualsBackground) {
  // What hiding the cursor makes of a cell: (a AND 70h) OR (a >> 4).
  for (const std::uint8_t attribute : {0x1F, 0x70, 0x07, 0x4F, 0x20}) {
    EXPECT_TRUE(CursorVisibleOn(attribute)) << int(attribute);
    const auto hidden = static_cast<std::uint8_t>((attribute & 0x70) | (attribute >> 4));
    EXPECT_FALSE(CursorVisibleOn(hidden)) << int(hidden);
  }
  // The old blink bit becomes the intensity bit: the cell stays visible.
  EXPECT_TRUE(CursorVisibleOn(0x19));
}

}  // namespace
}  // namespace platform::console
