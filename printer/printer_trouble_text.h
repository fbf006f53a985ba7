// The port's trouble in the program's own Russian: the port, where it goes
// and why it is not ready ("LPT3: lp завершилась с кодом 1").
#pragma once

#include <cstddef>
#include <string>

#include "platform/printer.h"

// UTF-8. With a width (in characters), a longer text is made to fit by
// shortening the path or name it holds from the left ("...usb/lp0").
std::string PrinterTroubleText(const platform::PrinterTrouble& trouble, std::size_t width = 0);
