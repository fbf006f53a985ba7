#include "printer/printer_output.h"

#include "printer/printer_port.h"

void SendOutputBytes(std::span<const std::uint8_t> bytes) {
  if (PrinterOutput.ByteSink) {
    for (const std::uint8_t byte : bytes) PrinterOutput.ByteSink(byte);
  } else {
    PrinterOutput.Composed.insert(PrinterOutput.Composed.end(), bytes.begin(), bytes.end());
  }
}

void SendOutputRepeated(std::uint8_t byte, std::size_t count) {
  if (PrinterOutput.ByteSink) {
    for (std::size_t i = 0; i < count; ++i) PrinterOutput.ByteSink(byte);
  } else {
    PrinterOutput.Composed.insert(PrinterOutput.Composed.end(), count, byte);
  }
}

void FlushPrinterOutput() {
  std::vector<std::uint8_t>& composed = PrinterOutput.Composed;
  if (composed.empty()) return;
  SendPrinterBytes(composed);
  composed.clear();
}

std::span<const std::uint8_t, kFontTablesSize> GlyphTables() {
  if (PrinterOutput.GlyphBlock != nullptr) {
    return std::span<const std::uint8_t, kFontTablesSize>(PrinterOutput.GlyphBlock,
                                                          kFontTablesSize);
  }
  return FontTables();
}
