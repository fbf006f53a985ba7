#include "printer/printer_port.h"

#include <span>

#include "platform/printer.h"
#include "printer/composer.h"
#include "printer/font_byte.h"
#include "printer/line_width.h"
#include "printer/not_ready_box.h"
#include "setting_table/table.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"

namespace {

constexpr std::size_t kPendingLineChars = 255;
// Not busy, selected; out of paper, I/O error and time-out clear.
constexpr std::uint8_t kReadyMask = 0xB9;
constexpr std::uint8_t kReadyStatus = 0x90;
constexpr std::uint8_t kFormFeed = 12;

void AppendPending(const std::string& s) {
  std::string& pending = PrinterPort.PendingLine;
  if (pending.size() < kPendingLineChars) pending.append(s, 0, kPendingLineChars - pending.size());
}

void GiveUpPrinting() {
  RunFlags.AbortFlag = 1;
  RunFlags.PrintToEnd = 0;
}

}  // namespace

void SendPrinterByte(std::uint8_t byte) {
  platform::BiosPrintCharacter(PrintSettings.PrinterPort, byte);
}

void SendPrinterBytes(std::span<const std::uint8_t> bytes) {
  platform::BiosPrintCharacters(PrintSettings.PrinterPort, bytes.data(), bytes.size());
}

bool PrinterReady() {
  return (platform::BiosPrinterStatus(PrintSettings.PrinterPort) & kReadyMask) == kReadyStatus;
}

void WaitPrinterReady() {
  while (!PrinterReady()) {
    if (!AskRetryWhenNotReady()) {
      GiveUpPrinting();
      return;
    }
  }
  NoteWhenReadyAgain();
}

bool PrinterFailed() {
  const platform::PrinterTrouble trouble = platform::PrinterTroubleOf(PrintSettings.PrinterPort);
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

void PrintString(const std::string& s) {
  AppendPending(s);
  std::string& pending = PrinterPort.PendingLine;
  if (pending.size() == 1 && static_cast<std::uint8_t>(pending[0]) == kFormFeed) {
    SendPrinterByte(kFormFeed);
    pending.clear();
  }
}

void PrintLine(const std::string& s) {
  AppendPending(s);
  std::string& pending = PrinterPort.PendingLine;
  if (PrintSettings.Font == setting::kNoFont) {
    PrinterPort.LastLineDots = RawLineDots(pending);
    pending += "\r\n";
    SendPrinterBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(pending.data()), pending.size()));
  } else {
    ParseCommands(pending);
    std::uint8_t pitch_size = PrinterPitchSize;
    PrinterPort.LastLineDots = ComposedLineDots(pending, pitch_size);
    ComposeLine(pending);
  }
  pending.clear();
}
