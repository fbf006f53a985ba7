// Where the printer output's bytes go and where its glyphs come from.
//
// Everything the composer, the renderers and the line fill send reaches the
// printer through SendOutputByte, which is SendPrinterByte unless a byte
// sink is installed; glyphs are read from the 61,440-byte block of
// FontTables unless another block of the same layout is installed. Tests
// install both to see exact streams from small synthetic glyph sets.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "printer/fonts/font_tables.h"

struct PrinterOutputState {
  std::function<void(std::uint8_t)> ByteSink;  // empty: SendPrinterByte
  const std::uint8_t* GlyphBlock = nullptr;    // null: FontTables()
};
extern PrinterOutputState PrinterOutput;

inline void ResetPrinterOutput() {
  PrinterOutput = PrinterOutputState{};
}

void SendOutputByte(std::uint8_t byte);
std::span<const std::uint8_t, kFontTablesSize> GlyphTables();
