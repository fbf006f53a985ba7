// The virtual printer as a printer port sink: the raw stream in DIR/LPTn.prn
// and every finished sheet as a PNG image in DIR.
#pragma once

#include <memory>
#include <string>

#include "platform/machine.h"

namespace vprinter {

std::unique_ptr<platform::PrinterSink> MakeVirtualPrinterSink(const std::string& host_directory,
                                                              int printer);

}  // namespace vprinter
