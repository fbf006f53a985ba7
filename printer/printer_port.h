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
};
extern PrinterPortState PrinterPort;

inline constexpr std::array<std::string_view, 3> DeviceNames = {"LPT1", "LPT2", "LPT3"};

void SendPrinterByte(std::uint8_t byte);
void SendPrinterBytes(std::span<const std::uint8_t> bytes);
bool PrinterReady();
void WaitPrinterReady();
void WriteDevice(const std::string& s);
void PrintString(const std::string& s);
void PrintLine(const std::string& s);
