// The state of the machine itself: the program's path and how its last run
// ended.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct MachineState {
  std::string program_path;               // DOS style, "" when unknown
  std::vector<std::uint8_t> environment;  // built from program_path
  bool last_exit_runtime_error = false;
};
extern MachineState MachineData;

}  // namespace platform
