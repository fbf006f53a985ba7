// The BIOS printer service (int 17h) for printers 0..2 (LPT1..LPT3).
//
// Status byte: bit 7 not busy, bit 6 acknowledge, bit 5 out of paper, bit 4
// selected, bit 3 I/O error, bit 0 time-out. A port whose sink cannot take
// bytes keeps them in order and reads "not ready" until they are delivered.
// A sink that has failed (not merely a slow one) reads "not ready" with the
// I/O error bit: the first status reading after the failure reports it, each
// later one retries the bytes the port keeps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "setting_table/port_value.h"

namespace platform {

// The bits of the status byte.
inline constexpr std::uint8_t kPrinterNotBusy = 0x80;
inline constexpr std::uint8_t kPrinterAcknowledge = 0x40;
inline constexpr std::uint8_t kPrinterOutOfPaper = 0x20;
inline constexpr std::uint8_t kPrinterSelected = 0x10;
inline constexpr std::uint8_t kPrinterIoError = 0x08;
inline constexpr std::uint8_t kPrinterTimeOut = 0x01;
// A ready printer: not busy and selected; out of paper, I/O error and
// time-out clear (acknowledge is not looked at).
inline constexpr std::uint8_t kPrinterReadyMask =
    kPrinterNotBusy | kPrinterOutOfPaper | kPrinterSelected | kPrinterIoError | kPrinterTimeOut;
inline constexpr std::uint8_t kPrinterReady = kPrinterNotBusy | kPrinterSelected;
constexpr bool PrinterStatusReady(std::uint8_t status) {
  return (status & kPrinterReadyMask) == kPrinterReady;
}

// Function 0: print one character; returns the status after it.
std::uint8_t BiosPrintCharacter(int printer, std::uint8_t byte);
// Function 0 called for each of `count` bytes in turn; returns the status
// after the last. The bytes reach the port exactly as one call per byte
// would deliver them, without a status reading between two of them.
std::uint8_t BiosPrintCharacters(int printer, const std::uint8_t* bytes, std::size_t count);
// Function 2: read the status.
std::uint8_t BiosPrinterStatus(int printer);

// Why a port is not ready, as the machine knows it: data, so that every
// front end can word it its own way (a box on the screen, a line on
// standard error).
enum class PrinterCondition {
  kReady,
  kBusy,       // the printer takes bytes slowly or says it is busy
  kNotReady,   // the printer says it is out of paper or off line
  kFailed,     // the sink failed; the port keeps the bytes for a retry
  kNoPrinter,  // nothing is bound to the port
};

enum class PrinterFault {
  kNone,
  kCannotOpen,   // the device or file cannot be opened: error_number
  kWriteFailed,  // a write failed (a full disk, a closed pipe): error_number
  kCannotStart,  // the command cannot be started: error_number
  kExitStatus,   // the command ended with exit_status other than 0
  kKilled,       // the command was ended by signal_number
  kUnread,       // the command ended without reading unread_bytes of its job
  kNoEnd,        // the command went on running long after its input ended
};

struct PrinterTrouble {
  PrinterCondition condition = PrinterCondition::kReady;
  PrinterFault fault = PrinterFault::kNone;
  std::string port;      // "LPT1"
  std::string target;    // where the port goes: "/dev/usb/lp0", "~/out.prn", "lp"
  bool command = false;  // target is a program's name
  int error_number = 0;
  int exit_status = 0;
  int signal_number = 0;
  std::uint64_t unread_bytes = 0;
  std::uint8_t status_flags = 0;    // kPrinterOutOfPaper, kPrinterIoError from the printer
  std::uint64_t waiting_bytes = 0;  // bytes the port keeps for the printer
  // What a command said of its failure: the last line of its standard
  // error that is not empty (UTF-8, control codes as \xNN); "" if none.
  std::string message;
};

// What the port is doing now. Asking does not retry a failed sink.
PrinterTrouble PrinterTroubleOf(int printer);
// One sentence in English for logs and standard error, for example
// "LPT3: lp ended with exit status 1", or with the command's own words
// "LPT3: lp: The printer or class does not exist. (exit status 1)".
std::string DescribePrinterTrouble(const PrinterTrouble& trouble);
// Tries again to deliver the bytes kept for a failed or stopped port (a
// failed sink opens, or starts its program, anew).
void RetryPrinter(int printer);

// How a port's printer takes codes 128..255 ([printers] LPTn.characters):
// "pc866", as a printer whose character table is set to PC866 prints them
// (every one a character); "factory", as an FX leaves the factory (128..159
// and 255 control codes until ESC "6"). The virtual printer follows it.
enum class PrinterCharacters { kPc866, kFactory };

// Where a port's bytes go, as the machine's configuration says, to tell the
// user. `where` is UTF-8 with the home folder as "~": the folder of the
// virtual printer's sheets, the file, the device, or the command line.
using PrinterKind = setting::PortKind;
struct PrinterDestination {
  PrinterKind kind = PrinterKind::kUnknown;
  std::string where;
};
PrinterDestination PrinterPortDestination(int printer);
// The width of the printer's print line on the port, in inches (8 unless
// the configuration names a wide carriage).
double PrinterCarriageInches(int printer);
// How the printer on the port takes codes 128..255 (PC866 unless the
// configuration says "factory").
PrinterCharacters PrinterCharactersOf(int printer);
// Whether a port's virtual printer writes each job as one PDF as well as its
// PNG images ([printers] LPTn.pdf = yes).
bool PrinterWritesJobPdf(int printer);

}  // namespace platform
