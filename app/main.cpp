// The program's entry point: the machine is set up from its configuration,
// the terminal becomes the console, the program runs, and afterwards standard
// error says where the printed output went.
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/startup.h"
#include "platform/console/front_end.h"
#include "platform/machine.h"
#include "vprinter/virtual_sink.h"

namespace {

constexpr const char* kUsage =
    "Usage: verstak\n"
    "Prints plain text files (code page 866) on 9-pin Epson FX dot-matrix printers.\n"
    "\n"
    "The program itself takes no arguments. Its machine (drives, printer ports,\n"
    "screen adapter) is described by $VERSTAK_MACHINE, else by\n"
    "$XDG_CONFIG_HOME/verstak/machine.ini (~/.config/verstak/machine.ini);\n"
    "without one, C: is / and LPT1 is the virtual printer in\n"
    "~/.local/share/verstak/printout.\n";

// The version the main menu shows in its title.
constexpr const char* kVersion = "verstak, Версия 2.0\n";

// A message may quote what a file or a folder's name holds: its control
// codes are shown, never sent to the terminal.
void Complain(const std::string& message) {
  std::fprintf(stderr, "verstak: %s\n", platform::EscapeControls(message).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  // The program reads no arguments; only these two are answered here.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::fputs(kVersion, stdout);
      return 0;
    }
  }

  platform::SetVirtualSinkFactory(vprinter::MakeVirtualPrinterSink);
  platform::MachineConfig config;
  std::string error;
  if (!platform::LoadMachineConfig(config, error) || !platform::BootMachine(config, error)) {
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
  // The lines name the configuration's paths and commands, shown as in the
  // messages about the configuration itself.
  for (const auto& line : platform::PrinterPortSummaries())
    std::fprintf(stderr, "%s\n", platform::EscapeControls(line).c_str());
  // A run ended by a termination signal ends the process by that signal too,
  // so that the parent sees the conventional status.
  if (const int signal_number = platform::console::PendingSignal()) {
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
  }
  return code;
}
