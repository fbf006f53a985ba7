// A print request run on a machine whose console has no screen: the
// program's own start-up, opening, printer preparation and page printing.
#pragma once

#include <string>

#include "cli/print_request.h"

namespace cli {

enum class MachineKind {
  // The user's machine configuration (its drives, ports and settings place),
  // with the host's root reachable for the files named on the command line.
  kConfigured,
  // Only the host's root as a drive, no settings file, the ports unbound
  // until the output is bound: the print service's filter.
  kBare,
};

// Exit status: 0 printed; 1 an input could not be read, printing was given
// up, or bytes did not reach the output; 2 the output or the machine
// configuration is unusable. `program` begins every line of a fault on
// standard error, `notice_program` the lines that are notices of something
// not as asked (characters lost, sheets not there), `info_program` those
// that only tell what was done (the bytes the output took, the encoding a
// text was read in).
int RunPrintRequest(const PrintRequest& request, const std::string& program, MachineKind kind,
                    const std::string& notice_program, const std::string& info_program);

}  // namespace cli
