// A printer sink over an open descriptor: standard output or the file of -o.
#pragma once

#include <memory>
#include <string>

#include "platform/machine.h"

namespace cli {

// Writes every byte in order (gathered into large writes, the rest written
// when the port is idle or finished), waiting as long as the reader needs. A
// write that fails (a full disk) fails the sink with its reason: the port
// keeps the bytes not written until a retry. A reader that has gone away (a
// closed pipe) takes nothing more, and the summary tells how much did not
// reach it.
// `name` names the output in the lines for standard error.
std::unique_ptr<platform::PrinterSink> MakeOutputSink(int fd, const std::string& name);
// True when some sink of MakeOutputSink lost bytes to a closed reader.
bool OutputWasCutShort();

}  // namespace cli
