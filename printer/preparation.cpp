// Printer preparation: wait for the printer and, on an Epson FX, reset it and
// download the fast font for codes 32 to 255.
#include "printer/preparation.h"

#include <string>

#include "platform/dos.h"
#include "platform/program.h"
#include "printer/composer.h"
#include "printer/glyphs.h"
#include "printer/printer_port.h"
#include "setting_table/table.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"

namespace {

std::string Bytes(std::initializer_list<unsigned char> bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Initialise; ignore the paper-out sensor; codes 128 to 159 printable; copy
// the printer's own characters into the download area, then one more NUL.
const std::string kResetPiece = Bytes({27, '@', 27, '8', 27, '6', 27, ':', 0, 0, 0, 0});
// The definitions of codes 32 to 255 follow.
const std::string kDefinePiece = Bytes({27, '&', 0, 32, 255});
// Upper eight pins, start column 0, end column 11.
constexpr unsigned char kCharacterAttribute = 139;
// Print with the downloaded characters.
const std::string kSelectPiece = Bytes({27, '%', 1, 0});

bool GaveUp() {
  return RunFlags.AbortFlag != 0;
}

// Every piece and every byte is its own write with its own retry, so that a
// retried write goes on exactly where the definition stopped.
void DownloadFastFont() {
  WriteDevice(kResetPiece);
  LastTextMode = 255;
  PrinterPitchSize = kPicaPitchSize;
  if (GaveUp()) return;
  WriteDevice(kDefinePiece);
  if (GaveUp()) return;
  for (int code = 32; code <= 255; ++code) {
    WriteDevice(std::string(1, static_cast<char>(kCharacterAttribute)));
    if (GaveUp()) return;
    for (int column = 1; column <= 11; ++column) {
      WriteDevice(
          std::string(1, static_cast<char>(FastColumn(static_cast<std::uint8_t>(code), column))));
      if (GaveUp()) return;
    }
  }
  WriteDevice(kSelectPiece);
}

}  // namespace

void PreparePrinter() {
  WaitPrinterReady();
  if (GaveUp()) return;
  if (PrintSettings.PrinterType != setting::kEpsonPrinter || PrintSettings.Font == setting::kNoFont)
    return;
  // A port number outside 0..2 names no device (it can only come from an
  // edited settings file); it fails like a device that cannot be opened.
  const int port = PrintSettings.PrinterPort;
  if (port < 0 || port >= static_cast<int>(DeviceNames.size())) platform::RunTimeError(2);
  platform::dos::Handle& device = PrinterPort.PrinterDevice;
  const int error = platform::dos::Create(std::string(DeviceNames[port]), device);
  if (error != 0) platform::RunTimeError(error);
  DownloadFastFont();
  platform::dos::Close(device);
  device = platform::dos::kNoHandle;
}
