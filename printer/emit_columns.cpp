/*
 * Passes column data and printer commands to the output through one gate,
 * Composer.GraphicsDataFlag, so that drawn columns are filtered and scaled while command bytes go
 * out untouched.
 */
#include "printer/emit_columns.h"

#include "printer/composer_state.h"
#include "printer/printer_output.h"

void EmitColumn(std::uint8_t byte) {
  ComposerState& st = Composer;
  if (!st.GraphicsDataFlag) {
    SendOutputByte(byte);
    return;
  }
  if (byte == 26) byte = 24;
  switch (st.ScaleMode) {
    case 0:
      // With the toggle and accumulator cleared before a cell, bytes 1, 2, 4 send 1, hold 2, then
      // send 6.
      if (st.PairToggle) {
        st.PairAccumulator = byte;
      } else {
        SendOutputByte(static_cast<std::uint8_t>(byte | st.PairAccumulator));
        st.PairAccumulator = 0;
      }
      st.PairToggle = !st.PairToggle;
      break;
    case 2:
      SendOutputByte(byte);
      SendOutputByte(byte);
      break;
    case 3:
      for (int i = 0; i < 4; ++i) SendOutputByte(byte);
      break;
    default:
      SendOutputByte(byte);
      break;
  }
}

void EmitColumns(std::string_view bytes) {
  for (const char c : bytes) EmitColumn(static_cast<std::uint8_t>(c));
}

void EmitColumns(std::initializer_list<std::uint8_t> bytes) {
  for (const std::uint8_t b : bytes) EmitColumn(b);
}

void SendCommand(std::initializer_list<std::uint8_t> bytes) {
  const bool was_on = Composer.GraphicsDataFlag;
  // Left on, the flag would turn a column count byte of 26 into 24 and repeat bytes under
  // ScaleMode 2 or 3.
  Composer.GraphicsDataFlag = false;
  EmitColumns(bytes);
  Composer.GraphicsDataFlag = was_on;
}

void SendBlankCell(int width) {
  Composer.GraphicsDataFlag = false;
  for (int i = 0; i < width; ++i) EmitColumn(0);
  // Set on whatever it was before, unlike the restore in SendCommand.
  Composer.GraphicsDataFlag = true;
}

int CellWidth(int size_code) {
  switch (size_code) {
    case 0:
      return 14;
    case 1:
      return 20;
    case 2:
      return 24;
    case 3:
      return 48;
    default:
      return 0;
  }
}

int LineCellWidth(FontByte font_byte, std::uint8_t density_command) {
  // The mask drops strike and font bits: font byte 42 has size code 2, so 24 columns at 'Z' and 12
  // at 'L'.
  const int width = CellWidth(font_byte & 7);
  return density_command == 'L' ? width / 2 : width;
}
