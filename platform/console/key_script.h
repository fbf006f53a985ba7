// Key scripts of the scripted console: text in UTF-8 where each character is
// the key that types it, and names in angle brackets for the other keys:
//   <Enter> <Esc> <Tab> <Shift+Tab> <Backspace> <F1>..<F10> <Up> <Down>
//   <Left> <Right> <Home> <End> <PgUp> <PgDn> <Ins> <Del> <Ctrl+Left>
//   <Ctrl+Right> <Ctrl+Home> <Ctrl+End> <Ctrl+PgUp> <Ctrl+PgDn>
//   <Shift+F1>.. <Ctrl+F1>.. <Alt+F1>..  <Ctrl+Y> (any Ctrl+letter)
//   <Alt+D> (any Alt+letter of either layout, or digit)  << (a '<')
//   <Idle>: no key is waiting until the program next waits for one.
//   <Pause N>: as <Idle>, and the typist then waits N milliseconds before
//   the next key (the machine's clock moves on; idle printers end their jobs).
#pragma once

#include <string_view>
#include <vector>

#include "platform/bios_key.h"

namespace platform::console {

struct ScriptKey {
  BiosKey key;
  // The typist waits here: KeyPressed says no until the program reads a key.
  bool idle = false;
  int pause_ms = 0;  // with idle: the time that passes before the next key
  friend bool operator==(const ScriptKey&, const ScriptKey&) = default;
};

// Throws std::invalid_argument naming the part of the script it cannot read
// (an unknown key name, a character code page 866 lacks, a '<' never closed).
std::vector<ScriptKey> ParseKeyScript(std::string_view script);

}  // namespace platform::console
