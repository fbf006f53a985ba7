/*
 * Tests the port chosen in PrintSettings and writes to the printer device, holding the program in
 * a loop while either fails. Each failed round asks AskRetryWhenNotReady; a refusal goes through
 * GiveUpPrinting, and since the loops return nothing, callers learn of it from RunFlags.
 */
#include "printer/printer_port.h"

#include <span>
#include <string>

#include "platform/printer.h"
#include "platform/program_state.h"
#include "printer/not_ready_box.h"
#include "setting_table/table.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"

PrinterPortState PrinterPort;

namespace {

const platform::StateReset kReset{[] { PrinterPort = PrinterPortState{}; }};

void GiveUpPrinting() {
  RunFlags.AbortFlag = 1;
  RunFlags.PrintToEnd = 0;
}

}  // namespace

bool PrinterReady() {
  return platform::PrinterStatusReady(platform::BiosPrinterStatus(PrintSettings.PrinterPort));
}

void WaitPrinterReady() {
  while (!PrinterReady()) {
    if (!AskRetryWhenNotReady()) {
      GiveUpPrinting();
      return;
    }
  }
  // Reached only when the test has passed; giving up returns before it.
  NoteWhenReadyAgain();
}

bool PrinterFailed() {
  const platform::PrinterTrouble trouble = platform::PrinterTroubleOf(PrintSettings.PrinterPort);
  // A printer that is not ready but has no bytes waiting does not count as failed, since nothing
  // is held up.
  return trouble.condition == platform::PrinterCondition::kFailed ||
         (trouble.condition == platform::PrinterCondition::kNotReady && trouble.waiting_bytes > 0);
}

void WaitWhilePrinterFailed() {
  while (PrinterFailed()) {
    if (!AskRetryWhenNotReady()) {
      GiveUpPrinting();
      return;
    }
    platform::RetryPrinter(PrintSettings.PrinterPort);
  }
}

void WriteDevice(const std::string& s) {
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(s.data()),
                                            s.size());
  // A write that fails takes nothing, so the same bytes are written again.
  while (platform::dos::Write(PrinterPort.PrinterDevice, bytes) != 0) {
    if (!AskRetryWhenNotReady()) {
      GiveUpPrinting();
      return;
    }
  }
  NoteWhenReadyAgain();
}
