// Text-mode video memory, the BIOS equipment byte and the colour adapter's
// status port, as the machine presents them to the application.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kVideoBytes = kScreenColumns * kScreenRows * 2;  // 4000

// The 80x25 screen: cell (c, r), 1-based, is at (r-1)*160 + (c-1)*2, character
// first, attribute second. The application writes straight into it; the
// console front end shows it at the next refresh point.
std::uint8_t* VideoMemory();

// Low byte of the BIOS equipment word (40h:10h). Bits 4-5 both set means the
// initial video mode is 80x25 monochrome.
std::uint8_t EquipmentByte();

// Status register of the colour adapter (port 3DAh). Bit 3 (vertical retrace)
// toggles between reads, so a retrace wait always ends.
std::uint8_t ReadVideoStatusPort();

}  // namespace platform
