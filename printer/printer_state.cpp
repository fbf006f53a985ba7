// The printer output's global state.
#include "printer/composer.h"
#include "printer/composer_state.h"
#include "printer/font_byte.h"
#include "printer/printer_output.h"
#include "printer/printer_port.h"

PrinterPortState PrinterPortData;
FontByteState FontBytes;
std::uint8_t LastTextMode = 255;
ComposerState Composer;
PrinterOutputState PrinterOutput;
