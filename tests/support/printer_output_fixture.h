// A fixture for byte-exact tests of the printer output: the composer's bytes
// go into `sent`, glyphs come from a small synthetic block whose records the
// tests fill in, and every printer-output state starts fresh.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/program_state.h"
#include "printer/composer.h"
#include "printer/composer_state.h"
#include "printer/font_byte.h"
#include "printer/fonts/font_tables.h"
#include "printer/printer_output.h"
#include "settings/print_settings.h"
#include "tests/support/printer_stream.h"

using namespace printer_stream;

// Font bytes by font and size code.
inline constexpr FontByte kFast = 16, kBeautiful = 32, kTypewriter = 64, kHandwritten = 128;
inline constexpr FontByte kSize17 = 0, kSize12 = 1, kSize10 = 2, kSize5 = 3;
inline constexpr FontByte kDouble = 8;

// The 113 bytes of a paper advance of n/216 inch with a carriage return.
inline Bytes Advance(int advance_n216) {
  return Join({
      Repeat(NUL, 15),                                      // filler
      {ESC, '3', NUL},                                      // line spacing 0
      {CR},                                                 // carriage return
      {ESC, '3', static_cast<std::uint8_t>(advance_n216)},  // line spacing n/216
      {LF},                                                 // the advance
      Repeat(NUL, 90),                                      // filler
  });
}

class PrinterOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetProgramState();
    glyphs_.assign(kFontTablesSize, 0);
    PrinterOutput.GlyphBlock = glyphs_.data();
    PrinterOutput.ByteSink = [this](std::uint8_t b) { sent.push_back(b); };
  }
  void TearDown() override { platform::ResetProgramState(); }

  // Glyph records of the synthetic block.
  void SetFast(std::uint8_t code, std::initializer_list<std::uint8_t> columns) {
    std::size_t at = kFastFontOffset + code * 12u;
    for (std::uint8_t b : columns) glyphs_[at++] = b;
  }
  // Beautiful column k (1..24) as its two bytes.
  void SetBeautifulColumn(std::uint8_t code, int column, std::uint8_t top, std::uint8_t bottom) {
    const std::size_t at = kBeautifulFontOffset + code * 48u + 2u * (column - 1);
    glyphs_[at] = top;
    glyphs_[at + 1] = bottom;
  }
  // Typewriter slot 0..9 and handwritten slot 0..24 as three bytes.
  void SetTypewriterSlot(std::uint8_t code, int slot, std::uint8_t b0, std::uint8_t b1,
                         std::uint8_t b2) {
    SetSlot(kTypewriterFontOffset + code * 30u, slot, b0, b1, b2);
  }
  void SetHandwrittenSlot(bool bold, std::uint8_t code, int slot, std::uint8_t b0, std::uint8_t b1,
                          std::uint8_t b2) {
    SetSlot((bold ? kHandwrittenBoldFontOffset : kHandwrittenFontOffset) + code * 75u, slot, b0, b1,
            b2);
  }
  std::vector<std::uint8_t>& Glyphs() { return glyphs_; }

  // Parses and composes one line as the page view's PrintLine would.
  void PrintComposed(std::string line) {
    ParseCommands(line);
    ComposeLine(line);
  }
  // Composes a line whose characters all carry the given font bytes.
  void Compose(std::string line, const std::vector<FontByte>& font_bytes) {
    for (std::size_t i = 0; i < font_bytes.size(); ++i)
      FontBytes.CharAttributes[i + 1] = font_bytes[i];
    ComposeLine(line);
  }

  Bytes sent;

 private:
  void SetSlot(std::size_t record, int slot, std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) {
    const std::size_t at = record + 3u * static_cast<std::size_t>(slot);
    glyphs_[at] = b0;
    glyphs_[at + 1] = b1;
    glyphs_[at + 2] = b2;
  }
  std::vector<std::uint8_t> glyphs_;
};
