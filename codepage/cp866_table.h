// Code page 866 as a PC shows it: the character of every code, the control
// codes as the screen's pictographs. The one table of the code page, for the
// machine layer and the tools alike (the virtual printer keeps its own
// characters, as an independent check).
#pragma once

#include <cstdint>

namespace codepage {

// The character code `code` shows: 00h as a blank, 01h..1Fh and 7Fh as the
// PC's pictographs, FFh as the no-break space.
char32_t Cp866Character(std::uint8_t code);

}  // namespace codepage
