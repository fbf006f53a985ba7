// The virtual printer as a printer port sink: every finished sheet as a PNG
// image in DIR, and each job's raw stream in a file of its own there (and
// the job as one PDF when the configuration says LPTn.pdf = yes).
#pragma once

#include <memory>
#include <string>

#include "platform/machine.h"
#include "vprinter/fx_interpreter.h"

namespace vprinter {

// The printer on a port: its carriage and character table as the machine's
// configuration says.
PrinterOptions VirtualPrinterOptions(int printer);

std::unique_ptr<platform::PrinterSink> MakeVirtualPrinterSink(const std::string& host_directory,
                                                              int printer);

}  // namespace vprinter
