// The state of the machine itself: the program's path and how its last run
// ended.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/program.h"

namespace platform {

struct MachineState {
  std::string program_path;               // DOS style, "" when unknown
  std::vector<std::uint8_t> environment;  // built from program_path
  bool last_exit_runtime_error = false;
  std::optional<StartFile> start_file;
};
extern MachineState MachineData;

}  // namespace platform
