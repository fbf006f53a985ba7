#include "printer/printer_output.h"

#include "printer/printer_port.h"

void SendOutputByte(std::uint8_t byte) {
  if (PrinterOutput.ByteSink) {
    PrinterOutput.ByteSink(byte);
  } else {
    SendPrinterByte(byte);
  }
}

std::span<const std::uint8_t, kFontTablesSize> GlyphTables() {
  if (PrinterOutput.GlyphBlock != nullptr) {
    return std::span<const std::uint8_t, kFontTablesSize>(PrinterOutput.GlyphBlock,
                                                          kFontTablesSize);
  }
  return FontTables();
}
