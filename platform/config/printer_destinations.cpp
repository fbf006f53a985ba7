// What the machine's configuration says of each printer port, for the
// program to tell the user.
#include "platform/config/machine_state.h"
#include "platform/host/host_paths.h"
#include "platform/printer.h"

namespace platform {

// The port's setting text is parsed on every call. An index outside 0..2 or text that does not
// parse gives an empty destination, and the parser's message is dropped.
PrinterDestination PrinterPortDestination(int printer) {
  if (printer < 0 || printer > 2) return {};
  const std::string& spec = MachineData.printer_specs[static_cast<std::size_t>(printer)];
  setting::PortSpec port;
  std::string ignored;
  if (!setting::ParsePortSpec(spec, port, ignored)) return {};
  // Command text is passed on as written; the other kinds have the home folder expanded first and
  // then contracted.
  if (port.kind != PrinterKind::kCommand)
    port.rest = config::ContractHome(config::ExpandHome(port.rest));
  return {port.kind, port.rest};
}

double PrinterCarriageInches(int printer) {
  // An index out of range gets port 0's width from a fresh MachineState, not the configured one.
  if (printer < 0 || printer > 2) return MachineState{}.carriage_inches[0];
  return MachineData.carriage_inches[static_cast<std::size_t>(printer)];
}

bool PrinterWritesJobPdf(int printer) {
  return printer >= 0 && printer <= 2 && MachineData.job_pdf[static_cast<std::size_t>(printer)];
}

PrinterCharacters PrinterCharactersOf(int printer) {
  if (printer < 0 || printer > 2) return MachineState{}.characters[0];
  return MachineData.characters[static_cast<std::size_t>(printer)];
}

}  // namespace platform
