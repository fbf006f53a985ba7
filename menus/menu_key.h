#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// "OPQK MGHI": the character at position p (1..9) is the scan code whose menu
// key is the keypad digit p.
inline constexpr std::string_view KeypadMap = "OPQK MGHI";

// The menu keys: the keypad digit of each arrow and of Home, End, PgUp and
// PgDn, 'R' for Enter and 'H' for F1.
inline constexpr char kMenuUp = '8';
inline constexpr char kMenuDown = '2';
inline constexpr char kMenuLeft = '4';
inline constexpr char kMenuRight = '6';
inline constexpr char kMenuHome = '7';
inline constexpr char kMenuEnd = '1';
inline constexpr char kMenuPgUp = '9';
inline constexpr char kMenuPgDn = '3';
inline constexpr char kMenuEnter = 'R';
inline constexpr char kMenuHelp = 'H';
// The keypad's middle key (position 5 of KeypadMap) is no menu key.
inline constexpr std::size_t kKeypadMiddle = 4;

// The menu key of a scan code of KeypadMap, or 0 for none.
constexpr char KeypadMenuKey(std::uint8_t scan) {
  const auto p = KeypadMap.find(static_cast<char>(scan));
  if (p == std::string_view::npos || p == kKeypadMiddle) return 0;
  return static_cast<char>(kMenuEnd + p);
}

// Waits for a menu key: one of the above.
char ReadMenuKey();
