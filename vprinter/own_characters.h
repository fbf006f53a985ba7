// The printer's own characters: a plain 9 x 7 dot design of code page 866
// (Latin, Cyrillic, box drawing, shading and blocks) in the FX's 11-column
// character matrix. ESC ":" copies them into the download area.
#pragma once

#include <cstdint>

#include "vprinter/fx_interpreter.h"

namespace vprinter {

const CharacterMatrix& OwnCharacter(std::uint8_t code);

}  // namespace vprinter
