// Terminal input to BIOS keys: a pure parser of the bytes a terminal sends
// (UTF-8 text, control characters, xterm/VT100 escape sequences: CSI with or
// without modifiers, SS3, the Linux console's and rxvt's variants).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/bios_key.h"

namespace platform::console {

struct ParsedKey {
  // Bytes used from the front of the input; 0 when the input so far is only
  // the beginning of a longer sequence (wait for more, or pass
  // input_complete once the terminal has been silent for a moment).
  std::size_t consumed = 0;
  // The key; nothing when the bytes are a key a PC keyboard does not have
  // (they are skipped).
  std::optional<BiosKey> key;
};

// Parses the first key of a non-empty input. With input_complete, no more
// bytes are coming soon: a lone ESC is the Esc key, a cut-off sequence is
// taken apart.
ParsedKey ParseTerminalKey(std::string_view input, bool input_complete);

}  // namespace platform::console
