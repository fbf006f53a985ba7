#include "menus/menu_key.h"

#include "platform/keyboard.h"

char ReadMenuKey() {
  for (;;) {
    const std::uint8_t key = platform::ReadKey();
    if (key == 13) return 'R';
    if (key != 0) continue;  // typed characters, Esc among them, are not menu keys
    const std::uint8_t scan = platform::KeyPressed() ? platform::ReadKey() : 0;
    if (scan == 0x3B) return 'H';
    const auto p = KeypadMap.find(static_cast<char>(scan));
    if (p == std::string_view::npos || p == 4) continue;  // position 5 is the keypad's middle key
    return static_cast<char>('1' + p);
  }
}
