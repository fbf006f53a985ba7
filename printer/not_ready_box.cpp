#include "printer/not_ready_box.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "printer/printer_port.h"
#include "printer/printer_trouble_text.h"
#include "screen/screen.h"
#include "settings/print_settings.h"

namespace {

constexpr int kBoxColumn = 21;
constexpr int kBoxRow = 10;
constexpr int kBoxWidth = 38;
constexpr ColourIndex kBoxColour = 10;
// Under the box, in its colour: the port and why it is not ready, centred on
// the box, in its width; a print command's own words may take up to
// kWidestReason characters.
constexpr int kReasonRow = 15;
constexpr int kWidestReason = 76;

constexpr std::array<const char*, 5> kBoxRows = {
    "╔════════════════════════════════════╗", "║     Принтер не готов к работе.     ║",
    "║  Подготовьте его и нажмите пробел. ║", "║      (Esc -  отказ от печати)      ║",
    "╚════════════════════════════════════╝",
};

void WriteReasonRow() {
  const platform::PrinterTrouble trouble = platform::PrinterTroubleOf(PrintSettings.PrinterPort);
  const int room = trouble.message.empty() ? kBoxWidth : kWidestReason;
  const std::string reason =
      platform::Utf8ToCp866(PrinterTroubleText(trouble, static_cast<std::size_t>(room)));
  const int width = std::max(kBoxWidth, static_cast<int>(reason.size()));
  const int column = kBoxColumn - (width - kBoxWidth + 1) / 2;
  const std::size_t left = (static_cast<std::size_t>(width) - reason.size()) / 2;
  std::string row(left, ' ');
  row += reason;
  row.resize(static_cast<std::size_t>(width), ' ');
  WriteText(column, kReasonRow, width, 1, row, kBoxColour);
}

// Without a screen the printer is tried again after this long.
constexpr int kRetryWithoutScreen_ms = 5000;

std::string PortName() {
  const int port = PrintSettings.PrinterPort;
  return port >= 0 && port < static_cast<int>(DeviceNames.size())
             ? std::string(DeviceNames[static_cast<std::size_t>(port)])
             : "LPT" + std::to_string(port + 1);
}

// No one sees a box: one line says what is wrong (again only when the
// reason changes), and the printer is tried again after a pause. Only a
// termination signal (Ctrl+C) ends the waiting, through the console's delay.
bool RetryWithoutScreen() {
  platform::PrinterTrouble trouble = platform::PrinterTroubleOf(PrintSettings.PrinterPort);
  trouble.waiting_bytes = 0;  // the count changes while the reason stays
  const std::string line = platform::DescribePrinterTrouble(trouble) +
                           "; not ready, trying again every 5 seconds (Ctrl+C gives up)";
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
  // A write can be taken and fail at once (the disk is still full): the
  // printer is back only when the port has not failed again.
  if (platform::PrinterTroubleOf(PrintSettings.PrinterPort).condition ==
      platform::PrinterCondition::kFailed)
    return;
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
  WriteReasonRow();
  std::uint8_t key = platform::ReadKey();
  RestoreScreen(image);
  // A key already waiting replaces the first: of an extended key, the scan
  // code is what counts.
  if (platform::KeyPressed()) key = platform::ReadKey();
  return key != platform::kEsc;
}
