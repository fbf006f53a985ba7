// Cells of the program's own fonts are drawn once and then copied: the bytes
// must be exactly those of drawing every cell afresh, in every context a line
// can give a cell (font, size, strike, density, the other fonts of the line,
// pass), and the gathered bytes must reach the printer port whole.
#include "printer/cell_cache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/program_state.h"
#include "printer/composer.h"
#include "printer/composer_state.h"
#include "printer/font_byte.h"
#include "printer/fonts/font_tables.h"
#include "printer/printer_output.h"
#include "settings/print_settings.h"
#include "tests/support/test_printer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr FontByte kFonts[] = {kFastFontBit, kBeautifulFontBit, kTypewriterFontBit,
                               kHandwrittenFontBit};

// A line of 255 characters: every code but one, starting at `first` so that
// a form feed never opens it, and where `companion` is set every ninth
// character in that font byte (it changes the line's density and FontMask).
struct TestLine {
  std::string text;
  std::vector<FontByte> font_bytes;
};

TestLine MakeLine(FontByte font_byte, FontByte companion, int first) {
  TestLine line;
  for (int i = 0; i < 255; ++i) {
    line.text.push_back(static_cast<char>((first + i) % 256));
    line.font_bytes.push_back(companion != 0 && i % 9 == 4 ? companion : font_byte);
  }
  return line;
}

std::vector<TestLine> AllLines() {
  std::vector<TestLine> lines;
  const FontByte companions[] = {0, kFastFontBit | 2, kBeautifulFontBit | 2, kTypewriterFontBit | 2,
                                 kHandwrittenFontBit | 3};
  for (const FontByte font : kFonts) {
    for (FontByte size = 0; size < 4; ++size) {
      for (const FontByte strike : {FontByte{0}, kDoubleStrikeBit}) {
        for (const FontByte companion : companions) {
          const auto font_byte = static_cast<FontByte>(font | size | strike);
          lines.push_back(MakeLine(font_byte, companion, 32));
          lines.push_back(MakeLine(font_byte, companion, 14));
        }
      }
    }
  }
  return lines;
}

Bytes Composed(const TestLine& line) {
  Bytes sent;
  PrinterOutput.ByteSink = [&sent](std::uint8_t b) { sent.push_back(b); };
  for (std::size_t i = 0; i < line.font_bytes.size(); ++i)
    FontBytes.CharAttributes[i + 1] = line.font_bytes[i];
  std::string text = line.text;
  ComposeLine(text);
  PrinterOutput.ByteSink = nullptr;
  return sent;
}

class CellCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetProgramState();
    PrintSettings.PrinterType = 1;  // every line drawn
  }
  void TearDown() override {
    platform::ResetProgramState();
    platform::ResetMachine();
  }
};

TEST_F(CellCacheTest, CopiedCellsEqualCellsDrawnAfresh) {
  const std::vector<TestLine> lines = AllLines();
  // Drawn afresh: the same glyphs from a block that is not the program's own.
  const Bytes own_copy(FontTables().begin(), FontTables().end());
  std::vector<Bytes> drawn;
  PrinterOutput.GlyphBlock = own_copy.data();
  for (const TestLine& line : lines) drawn.push_back(Composed(line));
  PrinterOutput.GlyphBlock = nullptr;

  // From the cache, filled as the lines go: a cell is drawn in the context
  // of the first line that asks for it and copied into all the others.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    ASSERT_EQ(Composed(lines[i]), drawn[i])
        << "line " << i << ", font byte " << int{lines[i].font_bytes[0]};
  }
  // And once more, every cell now copied.
  for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(Composed(lines[i]), drawn[i]);
}

TEST_F(CellCacheTest, GatheredBytesReachThePortWhenALineIsDone) {
  const TestLine line = MakeLine(kHandwrittenFontBit | 2, kFastFontBit | 2, 32);
  const Bytes expected = Composed(line);

  platform::ResetMachine();
  TestPrinter printer;
  Bytes& at_port = printer.received;
  platform::BindPrinterPort(0, std::make_unique<TestSink>(printer));
  PrintSettings.PrinterPort = 0;
  for (std::size_t i = 0; i < line.font_bytes.size(); ++i)
    FontBytes.CharAttributes[i + 1] = line.font_bytes[i];
  std::string text = line.text;
  ComposeLine(text);
  EXPECT_EQ(at_port, expected);
  EXPECT_TRUE(PrinterOutput.Composed.empty());

  at_port.clear();
  AdvancePaper(7);
  EXPECT_EQ(at_port.size(), 113u);
  EXPECT_EQ(at_port[21], 7);
}

}  // namespace
