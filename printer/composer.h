#pragma once

#include <cstdint>
#include <string>

// The last text-path mode sent to the printer; 255 = none since the reset.
extern std::uint8_t LastTextMode;

void ComposeLine(std::string& line);
void AdvancePaper(int advance_n216);
