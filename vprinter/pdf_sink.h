// The virtual printer as a printer port sink that writes everything printed
// in the run as the pages of one PDF (verstak-print --preview FILE.pdf): no
// stream file and no PNG images.
#pragma once

#include <memory>
#include <string>

#include "platform/machine.h"

namespace vprinter {

std::unique_ptr<platform::PrinterSink> MakeVirtualPdfSink(const std::string& pdf_path, int printer);

}  // namespace vprinter
