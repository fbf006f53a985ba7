#include "printer/composer.h"
#include "printer/font_byte.h"
#include "printer/printer_port.h"

PrinterPortState PrinterPortData;
FontByteState FontBytes;
std::uint8_t LastTextMode = 255;
