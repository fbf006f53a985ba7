// The printer port: the status test, the not-ready box and the DOS printer
// device. It sits above the composer: the lines (printer/print_line.h) and
// their bytes (printer/printer_output.h) reach the BIOS without the port or
// the screen.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos.h"
#include "printer/print_line.h"
#include "printer/printer_output.h"

struct PrinterPortState {
  platform::dos::Handle PrinterDevice = platform::dos::kNoHandle;
  // The last not-ready notice given without a screen, until the printer is
  // ready again.
  std::string NotReadyNotice;
};
extern PrinterPortState PrinterPort;

inline constexpr std::array<std::string_view, 3> DeviceNames = {"LPT1", "LPT2", "LPT3"};

bool PrinterReady();
void WaitPrinterReady();
// True when the port's sink has failed (not merely a slow printer), or the
// printer says it is out of paper or off line while bytes wait for it.
bool PrinterFailed();
// Called right after a sheet has been printed: while the printer has failed,
// the not-ready box; any key retries the bytes the port keeps, Esc gives up
// as in WaitPrinterReady (they stay kept). A busy printer is left alone.
void WaitWhilePrinterFailed();
void WriteDevice(const std::string& s);
