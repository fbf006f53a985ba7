// The printer sinks of the machine's own: raw file, printer device, command.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/printer_ports.h"

namespace platform::ports {

// Appends the raw bytes to a file (its folder is created when missing); a
// failed open or write (a full disk) fails the sink until a retry. The
// summary names the file.
std::unique_ptr<PrinterSink> MakeFileSink(const std::string& path, int printer);
// The raw stream of a virtual printer without its renderer: DIR/LPTn.prn.
std::unique_ptr<PrinterSink> MakeRawStreamSink(const std::string& folder, int printer);
// A printer device such as /dev/usb/lp0: non-blocking writes, status from the
// driver where it reports one. A device that cannot be opened, or a write
// that fails other than by being full, fails the sink; on a pipe (a FIFO)
// what its reader left unread when it went is given back.
std::unique_ptr<PrinterSink> MakeDeviceSink(const std::string& path, int printer);
// A program (words[0], found on PATH) started without a shell at the first
// byte of a job (see kIdleAfter_ms), the bytes on its standard input; its
// input is closed when the job ends. One process a job: the job is delivered
// once the program has read all of it and exits with status 0; otherwise the
// sink fails and gives the job back (what was left unread, after status 0).
// Its output goes to /dev/null and its standard error into the sink, so that
// neither disturbs the screen; the last line of its error output is the
// reason a failed job gives (PrinterTrouble::message). Making the sink
// changes nothing in the process (signals stay as they are).
std::unique_ptr<PrinterSink> MakeCommandSink(const std::vector<std::string>& words, int printer);

// The words of a command as a POSIX shell splits them: blanks between words,
// '...' taken as it stands, "..." with \ before $ ` " \ and a line end, a
// backslash outside quotes taking the next character as it is. Nothing is
// expanded ($, `, ~, * and the like stay as they are) and no shell runs.
// False with a message naming a quote that is never closed.
bool SplitCommandWords(const std::string& text, std::vector<std::string>& words,
                       std::string& error);

}  // namespace platform::ports
