// The virtual printer as a printer port sink: every finished sheet as a PNG
// image in DIR, and each job's raw stream in a file of its own there.
#pragma once

#include <memory>
#include <string>

#include "platform/machine.h"

namespace vprinter {

std::unique_ptr<platform::PrinterSink> MakeVirtualPrinterSink(const std::string& host_directory,
                                                              int printer);

}  // namespace vprinter
