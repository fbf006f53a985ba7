// The font byte of every printed character and the values the main menu
// derives when it is left for printing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Bits 0-2 size code (0 = 17, 1 = 12, 2 = 10, 3 = 5 cpi), bit 3 double
// strike, bit 4 fast, 5 beautiful, 6 typewriter, 7 handwritten.
using FontByte = std::uint8_t;

struct FontBytesState {
  FontByte MenuFontByte = 0;
  FontByte RunningFontByte = 0;
  std::int16_t InterlineExtra = 0;
  std::array<FontByte, 256> CharAttributes{};  // 1-based: entry i for character i
  // What ParseCommands applied since AppliedCommands was last cleared: how
  // many commands, and the first of them (the control character and what
  // follows it) with the line that held it, for a front end to tell.
  std::uint64_t AppliedCommands = 0;
  std::string FirstCommand;
  std::string FirstCommandLine;
  // The number of that line in its text, when the page printing knows it
  // (0 otherwise: a sheet's number line).
  std::int64_t FirstCommandLineNumber = 0;
};
extern FontBytesState FontBytes;

inline constexpr FontByte kSizeBits = 0x07;
inline constexpr FontByte kDoubleStrikeBit = 0x08;
inline constexpr FontByte kFontBits = 0xF0;
inline constexpr FontByte kFastFontBit = 16;
inline constexpr FontByte kBeautifulFontBit = 32;
inline constexpr FontByte kTypewriterFontBit = 64;
inline constexpr FontByte kHandwrittenFontBit = 128;

// From PrintSettings.Font, FontVariant and LineInterval.
void DeriveMenuFontBytes();

// The extra advance after a line, in 1/216 inch, for an interval of
// interval_tenths / 10: the 24-row fonts count 36 per unit of interval, the
// others 24; the division truncates toward zero.
std::int16_t IntervalExtra(int interval_tenths, FontByte current);

void ParseCommands(std::string& line);
// The same, and for each character left in the line the index it had before.
void ParseCommands(std::string& line, std::vector<std::size_t>& sources);
