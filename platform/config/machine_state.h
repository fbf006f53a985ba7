// The state of the machine itself: the program's path, how its last run
// ended and what the configuration says of the printer ports.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/program.h"

namespace platform {

struct MachineState {
  std::string program_path;               // DOS style, "" when unknown
  std::vector<std::uint8_t> environment;  // built from program_path
  bool last_exit_runtime_error = false;
  // What the configuration says of each printer port: where its bytes go
  // (the port's spec, "" when the machine was not booted from one) and how
  // wide its printer's line is.
  std::array<std::string, 3> printer_specs;
  std::array<double, 3> carriage_inches = {kNarrowCarriageInches, kNarrowCarriageInches,
                                           kNarrowCarriageInches};
  std::array<PrinterCharacters, 3> characters = {
      PrinterCharacters::kPc866, PrinterCharacters::kPc866, PrinterCharacters::kPc866};
  std::array<bool, 3> job_pdf = {false, false, false};
};
extern MachineState MachineData;

}  // namespace platform
