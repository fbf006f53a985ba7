// Where the printer output's bytes go and where its glyphs come from.
//
// Everything the composer, the renderers and the line fill send reaches the
// printer through SendOutputByte. The bytes are gathered while a line is
// composed and handed to the BIOS print service of the port the settings
// select (PrintSettings.PrinterPort) at once by FlushPrinterOutput,
// which ComposeLine and AdvancePaper call before they return, so nothing
// stays behind between two calls of the page printing. A byte sink, when
// installed, gets every byte the moment it is sent instead; glyphs are read
// from the 61,440-byte block of FontTables unless another block of the same
// layout is installed. Tests install both to see exact streams from small
// synthetic glyph sets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <vector>

#include "printer/fonts/font_tables.h"

// The bytes of a line being composed. Room is kept beyond the bytes for a
// whole cell, so that a cell is appended by one copy of fixed size (only its
// own length counts), which costs far less than a copy of variable size.
class ComposedBytes {
 public:
  static constexpr std::size_t kCellRoom = 48;

  void push_back(std::uint8_t byte) {
    Reserve(1);
    storage_[used_++] = byte;
  }
  void Append(const std::uint8_t* bytes, std::size_t count) {
    Reserve(count);
    std::memcpy(storage_.data() + used_, bytes, count);
    used_ += count;
  }
  // Appends the first `count` (at most kCellRoom) of kCellRoom bytes.
  void AppendCell(const std::uint8_t* cell, std::size_t count) {
    Reserve(kCellRoom);
    std::memcpy(storage_.data() + used_, cell, kCellRoom);
    used_ += count;
  }
  void AppendRepeated(std::uint8_t byte, std::size_t count) {
    Reserve(count);
    std::memset(storage_.data() + used_, byte, count);
    used_ += count;
  }
  std::span<const std::uint8_t> bytes() const { return {storage_.data(), used_}; }
  bool empty() const { return used_ == 0; }
  void clear() { used_ = 0; }

 private:
  void Reserve(std::size_t count) {
    if (storage_.size() - used_ < count) Grow(count);
  }
  void Grow(std::size_t count);

  std::vector<std::uint8_t> storage_;  // its size is the room
  std::size_t used_ = 0;
};

struct PrinterOutputState {
  std::function<void(std::uint8_t)> ByteSink;  // empty: the printer port
  const std::uint8_t* GlyphBlock = nullptr;    // null: FontTables()
  ComposedBytes Composed;                      // sent, not yet handed to the port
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
// The first `count` bytes of a cell of ComposedBytes::kCellRoom bytes.
void SendOutputCell(const std::uint8_t* cell, std::size_t count);
void SendOutputRepeated(std::uint8_t byte, std::size_t count);
// Hands the gathered bytes to the BIOS print service of the selected port.
void FlushPrinterOutput();
// Straight to the BIOS print service of the selected port, past the
// gathered bytes.
void SendPrinterByte(std::uint8_t byte);
void SendPrinterBytes(std::span<const std::uint8_t> bytes);

std::span<const std::uint8_t, kFontTablesSize> GlyphTables();
// True while glyphs come from the program's own fonts, which never change.
inline bool UsingOwnGlyphs() {
  return PrinterOutput.GlyphBlock == nullptr;
}
