// libFuzzer target: any byte stream, fed in pieces, must print without fault.
#include <cstddef>
#include <cstdint>

#include "vprinter/fx_interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte chooses where the stream is split, so that commands cut
  // across pieces are exercised as they are at a printer port.
  if (size == 0) return 0;
  const std::size_t split = 1 + data[0] % (size > 1 ? size - 1 : 1);
  int sheets = 0;
  vprinter::FxInterpreter printer({}, [&](const vprinter::Sheet&, int) { ++sheets; });
  printer.Feed(data + 1, split - 1);
  printer.Feed(data + split, size - split);
  if (printer.head_x() < 0 || printer.head_x() > vprinter::kCarriageWidthDots) __builtin_trap();
  if (printer.head_y() < 0 || printer.head_y() >= vprinter::kSheetHeightRows) __builtin_trap();
  return 0;
}
