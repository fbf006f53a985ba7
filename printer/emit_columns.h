// The composer's byte output with its bit-image filter and horizontal
// scaling, and the cell widths of the four sizes.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "printer/font_byte.h"

// Sends one byte by GraphicsDataFlag and ScaleMode (see EmitColumns).
void EmitColumn(std::uint8_t byte);
// Byte by byte: with GraphicsDataFlag on a 26 becomes 24 and the byte is
// scaled by ScaleMode (0 the cell's first byte alone and then pairs ORed
// together, a last unpaired byte dropped; 1 once; 2 twice; 3 four times);
// with the flag off every byte goes out once, unchanged.
void EmitColumns(std::string_view bytes);
void EmitColumns(std::initializer_list<std::uint8_t> bytes);

// Sends raw command bytes with GraphicsDataFlag off, then restores the flag.
void SendCommand(std::initializer_list<std::uint8_t> bytes);

// Sends a cell of `width` zero bytes unscaled (GraphicsDataFlag off), and
// switches the flag on again.
void SendBlankCell(int width);

// Columns of a cell at 240 dots per inch: 14, 20, 24, 48 for size codes 0..3;
// 0 for any other code.
int CellWidth(int size_code);
// The cell width of a character on a line of the given density ('L' halves it).
int LineCellWidth(FontByte font_byte, std::uint8_t density_command);
