// The printer sinks of the machine's own: raw file, printer device, command.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace platform::ports {

// Appends the raw bytes to a file (its folder is created when missing). The
// summary names the file; `label` says what the file is ("LPT2", ...).
std::unique_ptr<PrinterSink> MakeFileSink(const std::string& path, int printer);
// The raw stream of a virtual printer without its renderer: DIR/LPTn.prn.
std::unique_ptr<PrinterSink> MakeRawStreamSink(const std::string& folder, int printer);
// A printer device such as /dev/usb/lp0: non-blocking writes, status from the
// driver where it reports one; a device that cannot be opened is not ready.
std::unique_ptr<PrinterSink> MakeDeviceSink(const std::string& path, int printer);
// A program (words[0], found on PATH) started without a shell at the first
// byte of a job, the bytes on its standard input; its input is closed when
// the port is idle and at the end. Its output goes to /dev/null, so it cannot
// disturb the screen.
std::unique_ptr<PrinterSink> MakeCommandSink(const std::vector<std::string>& words, int printer);

// The whitespace-separated words of a command; no quoting, no expansion.
std::vector<std::string> SplitWords(const std::string& text);

}  // namespace platform::ports
