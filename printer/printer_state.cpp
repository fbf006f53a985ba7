// The printer output's global state.
#include "platform/program_state.h"
#include "printer/composer.h"
#include "printer/composer_state.h"
#include "printer/font_byte.h"
#include "printer/printer_output.h"
#include "printer/printer_port.h"

PrinterPortState PrinterPort;
FontBytesState FontBytes;
std::uint8_t LastTextMode = 255;
std::uint8_t PrinterPitchSize = kPicaPitchSize;
ComposerState Composer;
PrinterOutputState PrinterOutput;

namespace {

void ResetPrinterState() {
  PrinterPort = PrinterPortState{};
  FontBytes = FontBytesState{};
  LastTextMode = 255;
  PrinterPitchSize = kPicaPitchSize;
  ResetComposer();
  ResetPrinterOutput();
}

const platform::StateReset kReset{ResetPrinterState};

}  // namespace
