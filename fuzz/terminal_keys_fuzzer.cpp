// Whatever a terminal sends, the key parser always moves on: it never takes
// more than it was given, and once the terminal is quiet it always takes
// something.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/console/terminal_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  while (!input.empty()) {
    platform::console::ParsedKey parsed = platform::console::ParseTerminalKey(input, false);
    if (parsed.consumed > input.size()) std::abort();
    if (parsed.consumed == 0) {
      if (parsed.key) std::abort();
      parsed = platform::console::ParseTerminalKey(input, true);
      if (parsed.consumed == 0 || parsed.consumed > input.size()) std::abort();
    }
    input.remove_prefix(parsed.consumed);
  }
  return 0;
}
