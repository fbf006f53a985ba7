#include "menus/menu_key.h"

#include "platform/keyboard.h"

char ReadMenuKey() {
  for (;;) {
    const platform::BiosKey key = platform::ReadBiosKey();
    if (key.character == platform::kEnter) return kMenuEnter;
    if (!key.extended()) continue;  // typed characters, Esc among them, are not menu keys
    if (key.scan == platform::kScanF1) return kMenuHelp;
    if (const char menu_key = KeypadMenuKey(key.scan)) return menu_key;
  }
}
