// The font byte of every printed character and the values the main menu
// derives when it is left for printing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

// Bits 0-2 size code (0 = 17, 1 = 12, 2 = 10, 3 = 5 cpi), bit 3 double
// strike, bit 4 fast, 5 beautiful, 6 typewriter, 7 handwritten.
using FontByte = std::uint8_t;

struct FontByteState {
  FontByte MenuFontByte = 0;
  FontByte RunningFontByte = 0;
  std::int16_t InterlineExtra = 0;
  std::array<FontByte, 256> CharAttributes{};  // 1-based: entry i for character i
};
extern FontByteState FontBytes;

// From PrintSettings.Font, FontVariant and LineInterval.
void DeriveMenuFontBytes();

void ParseCommands(std::string& line);
