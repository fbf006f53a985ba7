// The printer port: bytes through the BIOS, the status test, the not-ready
// box, the DOS printer device, and the two calls the page view prints with.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos.h"

struct PrinterPortState {
  std::string PendingLine;
  platform::dos::Handle PrinterDevice = platform::dos::kNoHandle;
  // The last not-ready notice given without a screen, until the printer is
  // ready again.
  std::string NotReadyNotice;
  // How wide the line PrintLine printed last came out, in 1/240 inch.
  int LastLineDots = 0;
};
extern PrinterPortState PrinterPort;

inline constexpr std::array<std::string_view, 3> DeviceNames = {"LPT1", "LPT2", "LPT3"};

void SendPrinterByte(std::uint8_t byte);
void SendPrinterBytes(std::span<const std::uint8_t> bytes);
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
void PrintString(const std::string& s);
void PrintLine(const std::string& s);
