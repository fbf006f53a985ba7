// The program's entry point: the machine is set up from its configuration,
// the terminal becomes the console, the program runs, and afterwards standard
// error says where the printed output went.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/long_lines.h"
#include "core/startup.h"
#include "platform/console/front_end.h"
#include "platform/machine.h"
#include "setting_table/version.h"
#include "vprinter/virtual_sink.h"

namespace {

constexpr const char* kUsage =
    "Usage: verstak [FILE]\n"
    "Prints plain text files on 9-pin Epson FX dot-matrix printers.\n"
    "\n"
    "With FILE the program starts with that file chosen: its drive is the current\n"
    "device and its folder that drive's current folder. A FILE that does not exist,\n"
    "is not a regular file or lies on no drive of the machine is refused.\n"
    "\n"
    "Texts may be in code page 866, UTF-8 (with or without a byte-order mark),\n"
    "Windows-1251 or KOI8-R, recognised when a file is opened; line ends CR LF,\n"
    "LF, CR or LF CR; tabs stop every 8 columns. To force an encoding, put\n"
    "  [text]\n"
    "  encoding = utf-8      ; auto | cp866 | utf-8 | windows-1251 | koi8-r\n"
    "into the machine configuration.\n"
    "\n"
    "The machine (drives, printer ports, screen adapter, texts) is described by\n"
    "$VERSTAK_MACHINE, else by $XDG_CONFIG_HOME/verstak/machine.ini\n"
    "(~/.config/verstak/machine.ini); without one, C: is / and LPT1 is the virtual\n"
    "printer in ~/.local/share/verstak/printout. See verstak(1).\n";

// The version the main menu shows in its title.
constexpr const char* kVersion = "verstak, Версия " VERSTAK_VERSION "\n";

// A message may quote what a file or a folder's name holds: its control
// codes are shown, never sent to the terminal.
void Complain(const std::string& message) {
  std::fprintf(stderr, "verstak: %s\n", platform::EscapeControls(message).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // The program itself reads no arguments: the machine takes a file named
  // here as the file chosen at the start.
  const char* start_file = nullptr;
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    if (!options_end && std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (!options_end && std::strcmp(argv[i], "--version") == 0) {
      std::fputs(kVersion, stdout);
      return 0;
    }
    if (!options_end && std::strcmp(argv[i], "--") == 0) {
      options_end = true;
    } else if (!options_end && argv[i][0] == '-' && argv[i][1] != '\0') {
      Complain(std::string("unknown option ") + argv[i] + " (see verstak --help)");
      return 2;
    } else if (start_file != nullptr) {
      Complain("one FILE at most (see verstak --help)");
      return 2;
    } else {
      start_file = argv[i];
    }
  }

  platform::SetVirtualSinkFactory(vprinter::MakeVirtualPrinterSink);
  platform::MachineConfig config;
  std::string error;
  if (!platform::LoadMachineConfig(config, error) || !platform::BootMachine(config, error) ||
      (start_file != nullptr && !platform::ChooseStartFile(start_file, error))) {
    Complain(error);
    return 2;
  }
  if (!platform::console::StartTerminalConsole(config.adapter, error)) {
    Complain(error);
    return 2;
  }
  // A crash keeps only the bytes the ports still hold, by write(2).
  platform::console::AddShutdownHook(platform::KeepPrinterBytesNow);

  const int code = platform::RunOnMachine(RunProgram);

  platform::console::StopTerminalConsole();
  platform::FinishPrinterPorts();
  if (platform::LastExitWasRunTimeError()) std::fprintf(stderr, "Runtime error %d\n", code);
  // The lines name files, the configuration's paths and commands, shown as in
  // the messages about the configuration itself.
  for (const auto& line : platform::TextSummaries())
    std::fprintf(stderr, "%s\n", platform::EscapeControls(line).c_str());
  for (const auto& line : platform::PrinterPortSummaries())
    std::fprintf(stderr, "%s\n", platform::EscapeControls(line).c_str());
  for (const auto& line : LongLineSummaries())
    std::fprintf(stderr, "verstak: %s\n", platform::EscapeControls(line).c_str());
  // A run ended by a termination signal ends the process by that signal too,
  // so that the parent sees the conventional status.
  if (const int signal_number = platform::console::PendingSignal())
    platform::console::EndProcessBySignal(signal_number);
  return code;
}
