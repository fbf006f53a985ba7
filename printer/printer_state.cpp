// The composer's and the printer output's global state.
#include "platform/program_state.h"
#include "printer/composer.h"
#include "printer/composer_state.h"
#include "printer/font_byte.h"
#include "printer/printer_output.h"

FontBytesState FontBytes;
std::uint8_t LastTextMode = 255;
std::uint8_t PrinterPitchSize = kPicaPitchSize;
ComposerState Composer;
PrinterOutputState PrinterOutput;

namespace {

// Repeats the starting values of the definitions above, so a changed initial value, such as the
// 255 of LastTextMode, must be changed here too or a reset will differ from a fresh start.
void ResetPrinterState() {
  FontBytes = FontBytesState{};
  LastTextMode = 255;
  PrinterPitchSize = kPicaPitchSize;
  ResetComposer();
  ResetPrinterOutput();
}

const platform::StateReset kReset{ResetPrinterState};

}  // namespace
