// Setting up the machine: drives, printer ports, the screen adapter, and the
// run of the program on it. Used by the program's entry point and by tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/printer.h"
#include "platform/text_encoding.h"

namespace platform {

// Where a printer port's bytes go.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // Takes as many of the bytes as it can now and says how many it took; a
  // sink that takes fewer keeps the port "not ready" until the rest is taken.
  virtual std::size_t Accept(const std::uint8_t* bytes, std::size_t count) = 0;
  // Status bits the sink adds (e.g. out of paper from a device); 0 if none.
  virtual std::uint8_t StatusFlags() { return 0; }
  // True while the printer cannot take bytes although none are pending
  // (a device reporting busy); the port then reads busy.
  virtual bool Busy() { return false; }
  // Waits up to timeout_ms until the sink may take bytes again; false when
  // it cannot be waited for (the port then stops waiting at once).
  virtual bool WaitReady(int timeout_ms) {
    (void)timeout_ms;
    return false;
  }
  // Failure, as against slowness: from a failed open, write or job until
  // Retry. The port then gives the sink no bytes until a retry.
  virtual bool Failed() { return false; }
  // What the sink knows of itself: its target, and the fault while Failed.
  virtual PrinterTrouble Trouble() { return {}; }
  // Clears a failure; the next Accept opens, or starts, anew.
  virtual void Retry() {}
  // Bytes the sink took but, as its failure shows, did not deliver (the
  // job of a command that failed, what a closed pipe held unread). The port
  // puts them back in front of the bytes it keeps, in order.
  virtual std::vector<std::uint8_t> TakeBack() { return {}; }
  // Called when the port has been idle for kIdleAfter_ms: a job is over.
  virtual void Idle() {}
  // The end of the program: the last job is over.
  virtual void Finish() {}
  // Lines for standard error after the program ends, separated by '\n'
  // ("" for none).
  virtual std::string Summary() { return ""; }

  // The bytes the sink took but has not delivered, for the crash path: at
  // most two pieces, in order, in memory the sink owns. Async-signal-safe: it
  // reads plain members only, and may stop with kill(2) whatever could still
  // deliver the bytes (a command's process), so that they are kept, never
  // printed twice.
  struct HeldBytes {
    const std::uint8_t* data[2] = {nullptr, nullptr};
    std::size_t size[2] = {0, 0};
  };
  virtual HeldBytes HeldNow() { return {}; }
};

enum class Adapter {
  kAuto = setting::kAutoAdapter,
  kColour = setting::kColourAdapter,
  kMono = setting::kMonoAdapter,
};

// The print line of a narrow carriage and the widest one a configuration may
// name, in inches.
inline constexpr double kNarrowCarriageInches = 8.0;
inline constexpr double kWidestCarriageInches = 13.6;

struct DriveMapping {
  char letter;
  std::string host_directory;
  bool removable = false;
};

struct MachineConfig {
  std::vector<DriveMapping> drives;
  // "virtual:DIR", "file:PATH", "device:PATH", "command:PROGRAM ARGS..."
  std::string printer_specs[3] = {"virtual:~/.local/share/verstak/printout", "file:~/lpt2.prn",
                                  "command:lp -d dotmatrix -o raw"};
  // The print line of each port's printer in inches ([printers] LPTn.carriage).
  double carriage_inches[3] = {kNarrowCarriageInches, kNarrowCarriageInches, kNarrowCarriageInches};
  PrinterCharacters characters[3] = {PrinterCharacters::kPc866, PrinterCharacters::kPc866,
                                     PrinterCharacters::kPc866};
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
// The text with control codes and bytes that are not UTF-8 as \xNN, so that
// a message quoting a file cannot steer the terminal it is shown on.
std::string EscapeControls(const std::string& text);

// Machine state: everything below starts from nothing again after Reset.
void ResetMachine();
void MountDrive(const DriveMapping& drive);
// Makes the drive holding host_directory current, with that directory as its
// current directory; false when no mapped drive holds it.
bool EnterHostDirectory(const std::string& host_directory);
void BindPrinterPort(int printer, std::unique_ptr<PrinterSink> sink);
PrinterSink* PrinterPortSink(int printer);
std::unique_ptr<PrinterSink> MakeSink(const std::string& spec, int printer, std::string& error);
// The virtual printer lives outside the machine layer; the program's entry
// point installs its sink maker here. Without one, "virtual:DIR" keeps only
// the raw stream in DIR/LPTn.prn.
using VirtualSinkFactory =
    std::function<std::unique_ptr<PrinterSink>(const std::string& host_directory, int printer)>;
void SetVirtualSinkFactory(VirtualSinkFactory factory);
// The encoding text files are read in (platform::dos::OpenText); empty:
// recognised for each file.
void SetTextEncoding(std::optional<text::Encoding> encoding);
// The lines for standard error after the program: one per text file that was
// read in another encoding, with the characters that had no equivalent.
std::vector<std::string> TextSummaries();
// The program's own path as the environment block reports it (DOS style).
void SetProgramPath(const std::string& dos_path);
// Lets idle sinks finish their work (called at refresh points and on exit).
void ServicePrinterPorts();
// Delivers what is left (waiting a few seconds for a slow printer), finishes
// every sink and collects the summaries.
void FinishPrinterPorts();
// The lines for standard error after the program: one per sink that has
// something to say, and where bytes a printer never took were kept.
const std::vector<std::string>& PrinterPortSummaries();
// The crash path: writes the bytes each port has not delivered (those its
// sink holds unconfirmed, then those it still keeps) to its
// LPTn.undelivered.prn with write(2) only, and stops what could still
// deliver them (a command's process), so that every byte reaches the printer
// at most once. Async-signal-safe; a shutdown hook.
void KeepPrinterBytesNow();
// A reader that goes away, or a file past the user's file-size limit, must
// give a failed write (EPIPE, EFBIG), not end the process: the machine
// ignores SIGPIPE and SIGXFSZ from its boot (the scripted machine too).
void IgnoreWriteSignals();

// The whole machine as the configuration describes it: drives mounted, the
// drive holding the working directory current (else the first fixed drive at
// its root), the program's path, every port bound. False with a message when
// a port's sink cannot be made.
bool BootMachine(const MachineConfig& config, std::string& error);

// Starts the program with a host file chosen (`verstak FILE`): the drive it
// lies on becomes current, its folder that drive's current directory, and
// the program finds it as NamedStartFile. False with a message naming the
// file when it does not exist, is not a regular file or lies on no drive.
bool ChooseStartFile(const std::string& host_path, std::string& error);

// Runs a program on the machine and returns its exit code: Exit(n) gives n,
// a normal return gives 0.
int RunOnMachine(const std::function<void()>& program);
// True when the last RunOnMachine ended by RunTimeError (or lack of memory).
bool LastExitWasRunTimeError();

}  // namespace platform
