/*
 * Runs lines with embedded commands through ParseCommands, and menu settings through
 * DeriveMenuFontBytes, and checks the results left in global state. ParseCommands cuts the
 * commands out of the caller's string and writes one font byte per remaining character into
 * FontBytes. RunningFontByte is both input and output: it holds the font in force before the line
 * and the one carried on after it, while MenuFontByte is what the star command goes back to. Since
 * this state outlives a test, both fixtures reset it first, and the table tests set their starting
 * values again for each row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program_state.h"
#include "printer/font_byte.h"
#include "settings/print_settings.h"
#include "tests/support/printer_output_fixture.h"

namespace {

// Code page 866 letters used in the commands.
constexpr char kBe = '\xA1';     // б
constexpr char kBeCap = '\x81';  // Б
constexpr char kKa = '\xAA';     // к
constexpr char kEm = '\xAC';     // м
constexpr char kEr = '\xE0';     // р
constexpr char kDe = '\xA4';     // д

class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetProgramState();
    // Both bytes are set alike, so a line starts in the menu font until a command changes it.
    FontBytes.MenuFontByte = kFast | kSize10;
    FontBytes.RunningFontByte = FontBytes.MenuFontByte;
  }
  // Parses the line and returns the printed text with its font bytes.
  std::vector<FontByte> Parse(std::string& line) {
    ParseCommands(line);
    // CharAttributes counts from 1, so character i has its font byte in slot i + 1. The size is
    // read after parsing has shortened the line: six characters holding one two-character command
    // give back slots 1 to 4.
    return {FontBytes.CharAttributes.begin() + 1,
            FontBytes.CharAttributes.begin() + 1 + static_cast<std::ptrdiff_t>(line.size())};
  }
};

TEST_F(CommandsTest, FontCommandChangesTheFontOnly) {
  FontBytes.RunningFontByte = kFast | kSize12 | kDouble;
  // The letter is joined on separately because in a single literal the hex escape would swallow
  // "cd" as further hex digits.
  std::string line = std::string("ab\\") + kKa + "cd";
  const auto attributes = Parse(line);
  EXPECT_EQ(line, "abcd");
  const FontByte before = kFast | kSize12 | kDouble;
  const FontByte after = kBeautiful | kSize12 | kDouble;
  EXPECT_EQ(attributes, (std::vector<FontByte>{before, before, after, after}));
  EXPECT_EQ(FontBytes.RunningFontByte, after);
}

TEST_F(CommandsTest, TextAndFontBytesOfEveryCommand) {
  struct Case {
    std::string line;
    std::string printed;
    FontByte last;  // font byte after the line
  };
  const FontByte start = kFast | kSize10;
  // Two digits are tried as a size and digit, point, digit as an interval, so "\10.5" sets size 10
  // and leaves ".5" as text. A sequence that is no command stays in the line, control character
  // included.
  const Case cases[] = {
      {"\\\\x", "\\\\x", start},                              // no command: both printed
      {std::string("\\\\") + kBe + "x", "\\x", start},        // the second starts a command
      {"\\10.5", ".5", kFast | kSize10},                      // size 10, then text
      {"\\05x", "x", kFast | kSize5},                         // size 5
      {"\\17x", "x", kFast | kSize17},                        // size 17
      {"\\12x", "x", kFast | kSize12},                        // size 12
      {"\\1.5x", "x", start},                                 // interval
      {"\\4.0", "\\4.0", start},                              // no interval: printed whole
      {"\\0.5", "\\0.5", start},                              // no interval
      {"\\1", "\\1", start},                                  // too short at the end
      {"ab\\", "ab\\", start},                                // control character at the end
      {std::string("\\") + kDe + "x", "x", start | kDouble},  // double strike
      {std::string("\\") + kEm + "x", "x", kTypewriter | kSize10},
      {std::string("\\") + kEr + "x", "x", kHandwritten | kSize10},
      {"\\mx", "x", kTypewriter | kSize10},  // Latin look-alikes
      {"\\Kx", "x", kBeautiful | kSize10},
      {"\\Px", "x", kHandwritten | kSize10},
      {"\\Bx", "\\Bx", start},                                      // Latin B is not the fast font
      {std::string("\\") + kKa + "\\" + kBeCap + "x", "x", start},  // Cyrillic Б is
  };
  for (const Case& c : cases) {
    // Parse leaves its result here, so without this each row would start in the font of the row
    // before.
    FontBytes.RunningFontByte = start;
    std::string line = c.line;
    Parse(line);
    EXPECT_EQ(line, c.printed) << c.line;
    EXPECT_EQ(FontBytes.RunningFontByte, c.last) << c.line;
  }
}

TEST_F(CommandsTest, LatinOAndoSwitchDoubleStrikeOff) {
  // Latin and Cyrillic letters, small and capital, all clear the double strike bit and leave font
  // and size alone.
  for (const char* command : {"\\ox", "\\Ox", "\\\xAEx", "\\\x8Ex"}) {
    FontBytes.RunningFontByte = kFast | kSize10 | kDouble;
    std::string line = command;
    Parse(line);
    EXPECT_EQ(line, "x") << command;
    EXPECT_EQ(FontBytes.RunningFontByte, kFast | kSize10) << command;
  }
}

TEST_F(CommandsTest, IntervalUsesTheCurrentFontsMultiplier) {
  struct Case {
    FontByte current;
    std::string command;
    int extra;
  };
  // The extra is (tenths - 10) x multiplier / 10 with the fraction cut off, so 69.6 gives 69. For
  // "2,5" in the handwritten font it is 15 x 36 / 10 = 54.
  const Case cases[] = {
      {kTypewriter | kSize10, "\\3.9", 104},  // (39 - 10) x 36 / 10 = 104.4
      {kFast | kSize10, "\\3.9", 69},         // x 24: 69.6
      {kHandwritten, "\\2,5", 54},            // comma as well as point
      {kBeautiful, "\\1.0", 0},               // lines touch
      {kFast, "\\1.5", 12},
  };
  for (const Case& c : cases) {
    FontBytes.RunningFontByte = c.current;
    // No row expects 7, so a command that failed to store its interval would show, even where the
    // right answer is 0.
    FontBytes.InterlineExtra = 7;
    std::string line = c.command;
    Parse(line);
    EXPECT_TRUE(line.empty()) << c.command;
    EXPECT_EQ(FontBytes.InterlineExtra, c.extra) << c.command;
  }
}

TEST_F(CommandsTest, IntervalTakesTheFontSetEarlierOnTheSameLine) {
  // Typewriter is in force by the time the interval is read: 5 x 36 / 10 = 18, where the fast font
  // set up by the fixture would give 12.
  std::string line = std::string("\\") + kEm + "\\1.5";
  Parse(line);
  EXPECT_EQ(FontBytes.InterlineExtra, 18);
}

TEST_F(CommandsTest, StarReturnsToTheMenuFontAndKeepsTheInterval) {
  FontBytes.MenuFontByte = kBeautiful | kSize12;
  FontBytes.RunningFontByte = FontBytes.MenuFontByte;
  // The interval is worked out under the beautiful font, 10 x 24 / 10 = 24, and the later change
  // to typewriter does not rescale it. The star restores font, size and strike together, so c gets
  // the whole menu byte.
  std::string line = std::string("\\2.0a\\") + kEm + "\\" + kDe + "\\05b\\*c";
  const auto attributes = Parse(line);
  EXPECT_EQ(line, "abc");
  EXPECT_EQ(attributes, (std::vector<FontByte>{kBeautiful | kSize12, kTypewriter | kDouble | kSize5,
                                               kBeautiful | kSize12}));
  EXPECT_EQ(FontBytes.InterlineExtra, 24);
}

TEST_F(CommandsTest, RunningFontByteCarriesToTheNextLine) {
  // The command ends the line with no character after it, so only RunningFontByte can carry it to
  // the next one.
  std::string first = std::string("a\\") + kEr;
  Parse(first);
  std::string second = "b";
  const auto attributes = Parse(second);
  EXPECT_EQ(attributes, (std::vector<FontByte>{kHandwritten | kSize10}));
}

TEST_F(CommandsTest, SpaceAsControlCharacterSwitchesCommandsOff) {
  PrintSettings.ControlChar = ' ';
  // With a space as control character, " 05" would be size 5 if commands were still read. All five
  // characters stay, and the backslash is plain text too.
  std::string line = std::string("\\") + kKa + " 05";
  const auto attributes = Parse(line);
  EXPECT_EQ(line, std::string("\\") + kKa + " 05");
  EXPECT_EQ(attributes, std::vector<FontByte>(5, kFast | kSize10));
}

TEST_F(CommandsTest, OtherControlCharacter) {
  PrintSettings.ControlChar = '#';
  std::string line = std::string("\\#") + kKa + "x";
  const auto attributes = Parse(line);
  EXPECT_EQ(line, "\\x");
  EXPECT_EQ(attributes, (std::vector<FontByte>{kFast | kSize10, kBeautiful | kSize10}));
}

TEST_F(CommandsTest, FullLineOfTextKeepsEveryAttribute) {
  std::string line(255, 'x');
  const auto attributes = Parse(line);
  EXPECT_EQ(line.size(), 255u);
  EXPECT_EQ(attributes, std::vector<FontByte>(255, kFast | kSize10));
}

class MenuFontBytesTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetProgramState(); }
};

TEST_F(MenuFontBytesTest, FontVariantAndInterval) {
  struct Case {
    int font;
    int variant;
    double interval;
    FontByte menu;
    int extra;
  };
  // Variants 1 to 4 select sizes 10, 12, 17 and 5, and 5 to 8 repeat them with double strike.
  // Fonts 2 to 5 set a font bit; font 1 sets none but still gets a size and the multiplier 24.
  const Case cases[] = {
      {2, 1, 1.4, kFast | kSize10, 9},        // (14 - 10) x 24 / 10 = 9.6
      {2, 2, 1.5, kFast | kSize12, 12},       // standard 1/6 inch
      {3, 3, 1.0, kBeautiful | kSize17, 0},   // lines touch
      {4, 4, 1.5, kTypewriter | kSize5, 18},  // x 36
      {5, 5, 3.0, kHandwritten | kDouble | kSize10, 72},
      {2, 6, 2.3, kFast | kDouble | kSize12, 31},  // 31.2
      {3, 7, 1.1, kBeautiful | kDouble | kSize17, 2},
      {4, 8, 2.9, kTypewriter | kDouble | kSize5, 68},  // 68.4
      {1, 1, 1.5, kSize10, 12},                         // no font: no font bit
      {9, 1, 1.5, kFast | kSize10, 12},                 // out of range: the defaults
      {2, 0, 1.5, kFast | kSize10, 12},
  };
  for (const Case& c : cases) {
    PrintSettings.Font = static_cast<std::int16_t>(c.font);
    PrintSettings.FontVariant = static_cast<std::int16_t>(c.variant);
    PrintSettings.LineInterval = c.interval;
    // Cleared because neighbouring rows can expect the same byte, as the last two do, and a
    // leftover value would then pass for a fresh one.
    FontBytes.RunningFontByte = 0;
    DeriveMenuFontBytes();
    EXPECT_EQ(FontBytes.MenuFontByte, c.menu) << c.font << "/" << c.variant;
    EXPECT_EQ(FontBytes.RunningFontByte, c.menu) << c.font << "/" << c.variant;
    EXPECT_EQ(FontBytes.InterlineExtra, c.extra) << c.font << "/" << c.variant;
  }
}

}  // namespace
