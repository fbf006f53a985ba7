// Setting up the machine: its configuration, its boot and the run of the
// program on it. Used by the program's entry point and by tests. The drives
// (platform/drives.h), the printer ports (platform/printer_ports.h) and the
// terminal (platform/console/front_end.h) it sets up are declared with them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/console/front_end.h"
#include "platform/cp866.h"
#include "platform/drives.h"
#include "platform/printer_ports.h"
#include "platform/text_encoding.h"

namespace platform {

// The print line of a narrow carriage and the widest one a configuration may
// name, in inches.
inline constexpr double kNarrowCarriageInches = 8.0;
inline constexpr double kWidestCarriageInches = 13.6;

struct MachineConfig {
  std::vector<DriveMapping> drives;
  // "virtual:DIR", "file:PATH", "device:PATH", "command:PROGRAM ARGS..."
  std::string printer_specs[3] = {"virtual:~/.local/share/verstak/printout", "file:~/lpt2.prn",
                                  "command:lp -d dotmatrix -o raw"};
  // The print line of each port's printer in inches ([printers] LPTn.carriage).
  double carriage_inches[3] = {kNarrowCarriageInches, kNarrowCarriageInches, kNarrowCarriageInches};
  PrinterCharacters characters[3] = {PrinterCharacters::kPc866, PrinterCharacters::kPc866,
                                     PrinterCharacters::kPc866};
  // [printers] LPTn.pdf: the port's virtual printer writes each job as a PDF too.
  bool job_pdf[3] = {false, false, false};
  Adapter adapter = Adapter::kAuto;
  // [text] encoding: the encoding of every text file, recognised when empty
  // ("auto").
  std::optional<text::Encoding> text_encoding;
};

// Reads the machine configuration ($VERSTAK_MACHINE, else
// $XDG_CONFIG_HOME/verstak/machine.ini, else ~/.config/verstak/machine.ini;
// built-in defaults when there is none). On a malformed line returns false
// with a message naming the file and the line.
bool LoadMachineConfig(MachineConfig& config, std::string& error);
bool ParseMachineConfig(const std::string& text, const std::string& file_name,
                        MachineConfig& config, std::string& error);

// Machine state: everything below starts from nothing again after Reset.
void ResetMachine();
// The program's own path as the environment block reports it (DOS style).
void SetProgramPath(const std::string& dos_path);
// A reader that goes away, or a file past the user's file-size limit, must
// give a failed write (EPIPE, EFBIG), not end the process: the machine
// ignores SIGPIPE and SIGXFSZ from its boot (the scripted machine too).
void IgnoreWriteSignals();

// The whole machine as the configuration describes it: drives mounted, the
// drive holding the working directory current (else the first fixed drive at
// its root), the program's path, every port bound. False with a message when
// a port's sink cannot be made.
bool BootMachine(const MachineConfig& config, std::string& error);

// Runs a program on the machine and returns its exit code: Exit(n) gives n,
// a normal return gives 0.
int RunOnMachine(const std::function<void()>& program);
// True when the last RunOnMachine ended by RunTimeError (or lack of memory).
bool LastExitWasRunTimeError();

}  // namespace platform
