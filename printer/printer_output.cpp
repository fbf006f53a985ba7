/*
 * Routes printer bytes either to an installed ByteSink, one by one, or into the Composed buffer,
 * which FlushPrinterOutput hands to the selected port. The direct senders use neither, so bytes
 * still gathered must be flushed first if they are to arrive earlier.
 */
#include "printer/printer_output.h"

#include <algorithm>

#include "platform/printer.h"
#include "settings/print_settings.h"

void ComposedBytes::Grow(std::size_t count) {
  // Doubling keeps regrowth rare: the room starts at 65,536 bytes, then becomes 131,072, or more
  // if the request needs it. Growing may move the storage, so a span taken from bytes() earlier
  // must not be used afterwards.
  storage_.resize(std::max({storage_.size() * 2, used_ + count, std::size_t{64 * 1024}}));
}

void SendOutputBytes(std::span<const std::uint8_t> bytes) {
  if (PrinterOutput.ByteSink) {
    for (const std::uint8_t byte : bytes) PrinterOutput.ByteSink(byte);
  } else {
    PrinterOutput.Composed.Append(bytes.data(), bytes.size());
  }
}

void SendOutputCell(const std::uint8_t* cell, std::size_t count) {
  if (PrinterOutput.ByteSink) {
    for (std::size_t i = 0; i < count; ++i) PrinterOutput.ByteSink(cell[i]);
  } else {
    PrinterOutput.Composed.AppendCell(cell, count);
  }
}

void SendOutputRepeated(std::uint8_t byte, std::size_t count) {
  if (PrinterOutput.ByteSink) {
    for (std::size_t i = 0; i < count; ++i) PrinterOutput.ByteSink(byte);
  } else {
    PrinterOutput.Composed.AppendRepeated(byte, count);
  }
}

void SendPrinterByte(std::uint8_t byte) {
  platform::BiosPrintCharacter(PrintSettings.PrinterPort, byte);
}

void SendPrinterBytes(std::span<const std::uint8_t> bytes) {
  platform::BiosPrintCharacters(PrintSettings.PrinterPort, bytes.data(), bytes.size());
}

void FlushPrinterOutput() {
  ComposedBytes& composed = PrinterOutput.Composed;
  if (composed.empty()) return;
  SendPrinterBytes(composed.bytes());
  // Clearing resets only the used count, so the next line reuses the room.
  composed.clear();
}

std::span<const std::uint8_t, kFontTablesSize> GlyphTables() {
  if (PrinterOutput.GlyphBlock != nullptr) {
    return std::span<const std::uint8_t, kFontTablesSize>(PrinterOutput.GlyphBlock,
                                                          kFontTablesSize);
  }
  return FontTables();
}
