// The BIOS printer service (int 17h) for printers 0..2 (LPT1..LPT3).
//
// Status byte: bit 7 not busy, bit 6 acknowledge, bit 5 out of paper, bit 4
// selected, bit 3 I/O error, bit 0 time-out. A port whose sink cannot take
// bytes keeps them in order and reads "not ready" until they are delivered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Function 0: print one character; returns the status after it.
std::uint8_t BiosPrintCharacter(int printer, std::uint8_t byte);
// Function 0 called for each of `count` bytes in turn; returns the status
// after the last. The bytes reach the port exactly as one call per byte
// would deliver them, without a status reading between two of them.
std::uint8_t BiosPrintCharacters(int printer, const std::uint8_t* bytes, std::size_t count);
// Function 2: read the status.
std::uint8_t BiosPrinterStatus(int printer);

// Where a port's bytes go, as the machine's configuration says, to tell the
// user. `where` is UTF-8 with the home folder as "~": the folder of the
// virtual printer's sheets, the file, the device, or the command line.
enum class PrinterKind { kUnknown, kVirtual, kFile, kDevice, kCommand };
struct PrinterDestination {
  PrinterKind kind = PrinterKind::kUnknown;
  std::string where;
};
PrinterDestination PrinterPortDestination(int printer);
// The width of the printer's print line on the port, in inches (8 unless
// the configuration names a wide carriage).
double PrinterCarriageInches(int printer);

}  // namespace platform
