#pragma once

#include <string_view>

// "OPQK MGHI": the character at position p (1..9) is the scan code whose menu
// key is the keypad digit p.
inline constexpr std::string_view KeypadMap = "OPQK MGHI";

// '8' Up, '2' Down, '4' Left, '6' Right, '7' Home, '1' End, '9' PgUp,
// '3' PgDn, 'R' Enter, 'H' F1.
char ReadMenuKey();
