// The PC keyboard's layout: which key carries which letter (Latin QWERTY and
// Russian JCUKEN on the same keys), the scan codes of the keys, and the case
// of the letters in code page 866.
#pragma once

#include <cstdint>
#include <optional>

namespace platform::console {

// The character of the same key on the Latin layout for a Cyrillic letter in
// code page 866 (0xA2 "в" -> 'd', 0x95 "Х" -> '{'); nothing for any other code.
std::optional<std::uint8_t> LatinOfSameKey(std::uint8_t cp866);

// Latin letters and Cyrillic letters (code page 866) in the other case; every
// other code unchanged. This is what Caps Lock does to a typed letter.
std::uint8_t SwapLetterCase(std::uint8_t cp866);

// The extended code of Alt with a character key: letters of either layout by
// the scan code of their key, digits 1..0 as 78h..81h, '-' 82h, '=' 83h.
std::optional<std::uint8_t> AltScanCode(std::uint8_t cp866);

}  // namespace platform::console
