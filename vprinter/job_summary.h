// The one-line account of a print job.
#pragma once

#include <string>

#include "vprinter/fx_interpreter.h"

namespace vprinter {

// "2 sheets, 130 line feeds, 250 passes, 61234 bytes, 0 neighbouring dots
// left out, 0 unknown commands, about 3 min 05 s of printing on a 9-pin FX"
// (ignored commands and clipped columns only when there are any). sheets is
// the number of sheets written.
std::string DescribeJob(const JobStats& stats, int sheets, bool neighbours_printed = false);

}  // namespace vprinter
