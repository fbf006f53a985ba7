// Where the printer output's bytes go and where its glyphs come from.
//
// Everything the composer, the renderers and the line fill send reaches the
// printer through SendOutputByte. The bytes are gathered while a line is
// composed and handed to the printer port at once by FlushPrinterOutput,
// which ComposeLine and AdvancePaper call before they return, so nothing
// stays behind between two calls of the page printing. A byte sink, when
// installed, gets every byte the moment it is sent instead; glyphs are read
// from the 61,440-byte block of FontTables unless another block of the same
// layout is installed. Tests install both to see exact streams from small
// synthetic glyph sets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "printer/fonts/font_tables.h"

struct PrinterOutputState {
  std::function<void(std::uint8_t)> ByteSink;  // empty: the printer port
  const std::uint8_t* GlyphBlock = nullptr;    // null: FontTables()
  std::vector<std::uint8_t> Composed;          // sent, not yet handed to the port
};
extern PrinterOutputState PrinterOutput;

inline void ResetPrinterOutput() {
  PrinterOutput = PrinterOutputState{};
}

inline void SendOutputByte(std::uint8_t byte) {
  if (PrinterOutput.ByteSink) {
    PrinterOutput.ByteSink(byte);
  } else {
    PrinterOutput.Composed.push_back(byte);
  }
}
void SendOutputBytes(std::span<const std::uint8_t> bytes);
void SendOutputRepeated(std::uint8_t byte, std::size_t count);
// Hands the gathered bytes to the printer port.
void FlushPrinterOutput();

std::span<const std::uint8_t, kFontTablesSize> GlyphTables();
// True while glyphs come from the program's own fonts, which never change.
inline bool UsingOwnGlyphs() {
  return PrinterOutput.GlyphBlock == nullptr;
}
