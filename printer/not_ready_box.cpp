#include "printer/not_ready_box.h"

#include <array>
#include <cstdint>

#include "platform/cp866.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "printer/printer_trouble_text.h"
#include "screen/screen.h"
#include "settings/print_settings.h"

namespace {

constexpr int kBoxColumn = 21;
constexpr int kBoxRow = 10;
constexpr int kBoxWidth = 38;
constexpr ColourIndex kBoxColour = 10;
// Under the box, in its width and colour: the port and why it is not ready.
constexpr int kReasonRow = 15;

constexpr std::array<const char*, 5> kBoxRows = {
    "╔════════════════════════════════════╗", "║     Принтер не готов к работе.     ║",
    "║  Подготовьте его и нажмите пробел. ║", "║      (Esc -  отказ от печати)      ║",
    "╚════════════════════════════════════╝",
};

// The reason centred in the box's width.
std::string ReasonRow() {
  const std::string reason = platform::Utf8ToCp866(PrinterTroubleText(
      platform::PrinterTroubleOf(PrintSettings.PrinterPort), static_cast<std::size_t>(kBoxWidth)));
  const std::size_t left = (static_cast<std::size_t>(kBoxWidth) - reason.size()) / 2;
  std::string row(left, ' ');
  row += reason;
  row.resize(static_cast<std::size_t>(kBoxWidth), ' ');
  return row;
}

}  // namespace

bool AskRetryWhenNotReady() {
  ScreenImageBuffer image;
  SaveScreen(image);
  for (std::size_t i = 0; i < kBoxRows.size(); ++i)
    WriteText(kBoxColumn, kBoxRow + static_cast<int>(i), kBoxWidth, 1,
              platform::Utf8ToCp866(kBoxRows[i]), kBoxColour);
  WriteText(kBoxColumn, kReasonRow, kBoxWidth, 1, ReasonRow(), kBoxColour);
  std::uint8_t key = platform::ReadKey();
  RestoreScreen(image);
  // A key already waiting replaces the first: of an extended key, the scan
  // code is what counts.
  if (platform::KeyPressed()) key = platform::ReadKey();
  return key != platform::kEsc;
}
