#include "menus/menu_key.h"

#include "platform/keyboard.h"

char ReadMenuKey() {
  for (;;) {
    const platform::BiosKey key = platform::ReadBiosKey();
    if (key.character == platform::kEnter) return 'R';
    if (!key.extended()) continue;  // typed characters, Esc among them, are not menu keys
    const std::uint8_t scan = key.scan;
    if (scan == platform::kScanF1) return 'H';
    const auto p = KeypadMap.find(static_cast<char>(scan));
    if (p == std::string_view::npos || p == 4) continue;  // position 5 is the keypad's middle key
    return static_cast<char>('1' + p);
  }
}
