#pragma once

#include <cstdint>
#include <string>

#include "printer/font_byte.h"

// The last text-path mode sent to the printer; 255 = none since the reset.
extern std::uint8_t LastTextMode;
// The size code of the pitch the printer prints its characters in: that of
// the last pitch command the text path sent, pica after a reset. The blank
// that opens every composed line is printed in it.
extern std::uint8_t PrinterPitchSize;
inline constexpr std::uint8_t kPicaPitchSize = 2;

// True when ComposeLine sends the line (without a leading form feed, its font
// bytes in CharAttributes) as characters of the downloaded font.
bool TakesTextPath(const std::string& line);

void ComposeLine(std::string& line);
// The paper a line composed wholly in the font byte's font takes before the
// interline advance, in 1/216 inch.
int LineAdvance_n216(FontByte font_byte);
void AdvancePaper(int advance_n216);
