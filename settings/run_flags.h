// Flags that cross subsystems while a file is viewed and printed.
#pragma once

#include <cstdint>

struct RunFlagsState {
  std::uint8_t AbortFlag =
      0;  // set on a give-up in the printer box, or when the view must not open
  std::uint8_t PrintToEnd = 0;  // 1 during a print-to-end run
};
extern RunFlagsState RunFlags;

inline void ResetRunFlags() {
  RunFlags = RunFlagsState{};
}
