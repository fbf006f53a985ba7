#include "printer/not_ready_box.h"

#include <array>
#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "printer/printer_port.h"
#include "screen/screen.h"
#include "settings/print_settings.h"

namespace {

constexpr int kBoxColumn = 21;
constexpr int kBoxRow = 10;
constexpr int kBoxWidth = 38;
constexpr ColourIndex kBoxColour = 10;

constexpr std::array<const char*, 5> kBoxRows = {
    "╔════════════════════════════════════╗", "║     Принтер не готов к работе.     ║",
    "║  Подготовьте его и нажмите пробел. ║", "║      (Esc -  отказ от печати)      ║",
    "╚════════════════════════════════════╝",
};

// Without a screen the printer is tried again after this long.
constexpr int kRetryWithoutScreen_ms = 5000;

// Status bits of the BIOS printer service.
constexpr std::uint8_t kNotBusy = 0x80;
constexpr std::uint8_t kOutOfPaper = 0x20;
constexpr std::uint8_t kSelected = 0x10;
constexpr std::uint8_t kIoError = 0x08;
constexpr std::uint8_t kTimeOut = 0x01;

std::string ReasonOf(std::uint8_t status) {
  if ((status & kOutOfPaper) != 0) return "out of paper";
  if ((status & kIoError) != 0) return "I/O error: no printer, or it cannot be written to";
  if ((status & kTimeOut) != 0) return "time-out";
  if ((status & kNotBusy) == 0) return "busy: it does not take the bytes";
  if ((status & kSelected) == 0) return "off line";
  return "not ready";
}

std::string PortName() {
  const int port = PrintSettings.PrinterPort;
  return port >= 0 && port < static_cast<int>(DeviceNames.size())
             ? std::string(DeviceNames[static_cast<std::size_t>(port)])
             : "LPT" + std::to_string(port + 1);
}

// No one sees a box: one line says what is wrong (again only when the reason
// changes), and the printer is tried again after a pause. Only a
// termination signal (Ctrl+C) ends the waiting, through the console's delay.
bool RetryWithoutScreen() {
  const std::string line = PortName() + ": the printer is not ready (" +
                           ReasonOf(platform::BiosPrinterStatus(PrintSettings.PrinterPort)) +
                           "); trying again every 5 seconds, Ctrl+C gives up";
  if (line != PrinterPort.NotReadyNotice) {
    platform::Notice(line);
    PrinterPort.NotReadyNotice = line;
  }
  platform::Delay(kRetryWithoutScreen_ms);
  return true;
}

}  // namespace

void NoteWhenReadyAgain() {
  if (PrinterPort.NotReadyNotice.empty()) return;
  PrinterPort.NotReadyNotice.clear();
  platform::Notice(PortName() + ": the printer takes the bytes again");
}

bool AskRetryWhenNotReady() {
  if (!platform::HasScreen()) return RetryWithoutScreen();
  ScreenImageBuffer image;
  SaveScreen(image);
  for (std::size_t i = 0; i < kBoxRows.size(); ++i)
    WriteText(kBoxColumn, kBoxRow + static_cast<int>(i), kBoxWidth, 1,
              platform::Utf8ToCp866(kBoxRows[i]), kBoxColour);
  std::uint8_t key = platform::ReadKey();
  RestoreScreen(image);
  // A key already waiting replaces the first: of an extended key, the scan
  // code is what counts.
  if (platform::KeyPressed()) key = platform::ReadKey();
  return key != platform::kEsc;
}
