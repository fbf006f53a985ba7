// What the machine's configuration says of each printer port, for the
// program to tell the user.
#include "platform/config/host_paths.h"
#include "platform/config/machine_state.h"
#include "platform/printer.h"

namespace platform {
namespace {

struct KindName {
  const char* prefix;
  PrinterKind kind;
};
constexpr KindName kKinds[] = {{"virtual:", PrinterKind::kVirtual},
                               {"file:", PrinterKind::kFile},
                               {"device:", PrinterKind::kDevice},
                               {"command:", PrinterKind::kCommand}};

}  // namespace

PrinterDestination PrinterPortDestination(int printer) {
  if (printer < 0 || printer > 2) return {};
  const std::string& spec = MachineData.printer_specs[static_cast<std::size_t>(printer)];
  for (const KindName& kind : kKinds) {
    if (!spec.starts_with(kind.prefix)) continue;
    std::string where = spec.substr(std::char_traits<char>::length(kind.prefix));
    if (kind.kind != PrinterKind::kCommand) where = config::ContractHome(config::ExpandHome(where));
    return {kind.kind, where};
  }
  return {};
}

double PrinterCarriageInches(int printer) {
  if (printer < 0 || printer > 2) return MachineState{}.carriage_inches[0];
  return MachineData.carriage_inches[static_cast<std::size_t>(printer)];
}

PrinterCharacters PrinterCharactersOf(int printer) {
  if (printer < 0 || printer > 2) return MachineState{}.characters[0];
  return MachineData.characters[static_cast<std::size_t>(printer)];
}

}  // namespace platform
