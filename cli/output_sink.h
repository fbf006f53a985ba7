// A printer sink over an open descriptor (standard output) or a file (-o).
#pragma once

#include <memory>
#include <string>

#include "platform/machine.h"

namespace cli {

// Writes every byte in order (gathered into large writes, the rest written
// when the port is idle or finished), waiting as long as the reader needs,
// until a second termination signal. A write that fails (a full disk, a file
// past the size limit) fails the sink with its reason: the port keeps the
// bytes not written until a retry. A reader that has gone away (a closed
// pipe) takes nothing more, and the summary tells how much did not reach it,
// counting what it left unread in the pipe. Every byte is written at most
// once, however the run ends.
// `name` names the output in the lines for standard error; `reason_prefix`
// goes in front of the summary line that says why a write failed (the
// program's name, as its other lines have). A write stopped by a termination
// signal is no failure of the output, and the summary says nothing of it.
std::unique_ptr<platform::PrinterSink> MakeOutputSink(int fd, const std::string& name,
                                                      const std::string& reason_prefix = "");
// The same over the file at `path`, created (or emptied) only when the first
// byte comes, so that a run that prints nothing leaves it as it was.
std::unique_ptr<platform::PrinterSink> MakeOutputFileSink(const std::string& path,
                                                          const std::string& reason_prefix = "");
// True when some sink of MakeOutputSink lost bytes to a closed reader.
bool OutputWasCutShort();

}  // namespace cli
