// The fonts printed through the composer on the virtual printer: where a font
// prints at 240 dots per inch, the head cannot fire one pin in two
// neighbouring columns, so the glyphs must not ask it to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/program_state.h"
#include "printer/composer.h"
#include "printer/composer_state.h"
#include "printer/font_byte.h"
#include "printer/printer_output.h"
#include "settings/print_settings.h"
#include "vprinter/sheet_probe.h"

namespace {

class PrintedGlyphsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetProgramState();
    PrintSettings.PrinterType = 1;  // every line as bit images
    PrinterOutput.ByteSink = [this](std::uint8_t b) { sent_.push_back(b); };
  }
  void TearDown() override { platform::ResetProgramState(); }

  // Prints the codes, 40 to a line, all in one font byte, and returns the
  // dots the printer had to leave out.
  std::uint64_t LeftOutDots(const std::vector<int>& codes, FontByte font) {
    for (std::size_t at = 0; at < codes.size(); at += 40) {
      std::string line;
      for (std::size_t i = at; i < codes.size() && i < at + 40; ++i) {
        line += static_cast<char>(codes[i]);
        FontBytes.CharAttributes[line.size()] = font;
      }
      ComposeLine(line);
    }
    return vprinter::SheetProbe(sent_).NeighbourDots();
  }

  std::vector<std::uint8_t> sent_;
};

// Letters, digits and signs: everything but the pictographs of the control
// codes, shading, blocks and box drawing.
std::vector<int> TextCodes() {
  std::vector<int> codes;
  for (int c = 33; c < 255; ++c) {
    if (c == 127 || (c >= 176 && c <= 223)) continue;
    codes.push_back(c);
  }
  return codes;
}

TEST_F(PrintedGlyphsTest, FastFontAt17CpiPrintsEveryDot) {
  EXPECT_EQ(LeftOutDots(TextCodes(), kFastFontBit | 0), 0u);
}

TEST_F(PrintedGlyphsTest, HandwritingAt10CpiPrintsEveryDot) {
  EXPECT_EQ(LeftOutDots(TextCodes(), kHandwrittenFontBit | 2), 0u);
}

TEST_F(PrintedGlyphsTest, BoldHandwritingAt10CpiPrintsEveryDot) {
  EXPECT_EQ(LeftOutDots(TextCodes(), kHandwrittenFontBit | 2 | kDoubleStrikeBit), 0u);
}

TEST_F(PrintedGlyphsTest, BeautifulFontAt10CpiPrintsEveryDot) {
  EXPECT_EQ(LeftOutDots(TextCodes(), kBeautifulFontBit | 2), 0u);
}

}  // namespace
