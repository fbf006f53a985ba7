// The running program: its environment block.
#include "platform/program.h"

#include "platform/config/machine_state.h"
#include "platform/machine.h"

namespace platform {

MachineState MachineData;

void SetProgramPath(const std::string& dos_path) {
  MachineData.program_path = dos_path;
  MachineData.environment.clear();
}

std::span<const std::uint8_t> EnvironmentBlock() {
  auto& block = MachineData.environment;
  if (block.empty()) {
    // One string, so that the block has the shape DOS gives it; the host's
    // own environment is never shown to the program.
    const std::string& path = MachineData.program_path;
    const auto backslash = path.rfind('\\');
    std::string folder = backslash == std::string::npos ? "" : path.substr(0, backslash);
    if (folder.size() == 2) folder += '\\';  // "C:" is the root "C:\"
    const std::string strings = "PATH=" + folder;
    block.assign(strings.begin(), strings.end());
    block.push_back(0);
    block.push_back(0);  // the end of the strings
    block.push_back(1);
    block.push_back(0);  // the count word: one string follows
    block.insert(block.end(), path.begin(), path.end());
    block.push_back(0);
  }
  return block;
}

}  // namespace platform
