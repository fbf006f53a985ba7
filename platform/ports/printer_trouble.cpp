// The English wording of a port's trouble, for standard error and logs.
#include <cstring>

#include "platform/printer.h"

namespace platform {
namespace {

std::string ErrorText(int error_number) {
  // strerror may reuse its buffer on a later call, so the text is copied into a string at once.
  return std::strerror(error_number);
}

// What became of a command, after its own words.
std::string CommandEnd(const PrinterTrouble& t) {
  // Faults without an ending of their own, such as kCannotStart, fall to the empty string, which
  // Fault takes as the sign not to quote the command.
  switch (t.fault) {
    case PrinterFault::kExitStatus:
      return "exit status " + std::to_string(t.exit_status);
    case PrinterFault::kKilled:
      return "ended by signal " + std::to_string(t.signal_number);
    case PrinterFault::kUnread:
      return "ended without reading " + std::to_string(t.unread_bytes) + " bytes";
    case PrinterFault::kNoEnd:
      return "stopped after its input ended";
    case PrinterFault::kWriteFailed:
      return ErrorText(t.error_number);
    default:
      return "";
  }
}

// With message "no memory", fault kUnread and 512 unread bytes the result is "no memory (ended
// without reading 512 bytes)"; the target is left out. With an empty message and target "lp" it is
// "lp ended without reading 512 bytes".
std::string Fault(const PrinterTrouble& t) {
  // A command that said why it failed is quoted: its words say most.
  if (t.command && !t.message.empty() && !CommandEnd(t).empty())
    return t.message + " (" + CommandEnd(t) + ")";
  switch (t.fault) {
    case PrinterFault::kNone:
      return t.target + " failed";
    case PrinterFault::kCannotOpen:
      return t.target + ": cannot open: " + ErrorText(t.error_number);
    case PrinterFault::kWriteFailed:
      return t.target + ": " + ErrorText(t.error_number);
    case PrinterFault::kCannotStart:
      return "cannot start " + t.target + ": " + ErrorText(t.error_number);
    case PrinterFault::kExitStatus:
      return t.target + " ended with exit status " + std::to_string(t.exit_status);
    case PrinterFault::kKilled:
      return t.target + " was ended by signal " + std::to_string(t.signal_number);
    case PrinterFault::kUnread:
      return t.target + " ended without reading " + std::to_string(t.unread_bytes) + " bytes";
    case PrinterFault::kNoEnd:
      return t.target + " went on running after its input ended and was stopped";
  }
  // Every listed fault returns inside the switch, so only a value outside the enumeration gets
  // here.
  return t.target + " failed";
}

}  // namespace

// Ready and unbound ports return early and so never mention kept bytes; the other conditions go on
// to the count at the end.
std::string DescribePrinterTrouble(const PrinterTrouble& t) {
  std::string text = t.port + ": ";
  switch (t.condition) {
    case PrinterCondition::kReady:
      return text + t.target + " is ready";
    case PrinterCondition::kNoPrinter:
      return text + "no printer is bound to the port";
    case PrinterCondition::kBusy:
      text += t.target + " is busy";
      break;
    case PrinterCondition::kNotReady:
      // Only the paper bit is tested: any other not-ready state, even with the I/O error bit set,
      // reads as off line.
      text += t.target +
              ((t.status_flags & kPrinterOutOfPaper) != 0 ? " is out of paper" : " is off line");
      break;
    case PrinterCondition::kFailed:
      text += Fault(t);
      break;
  }
  // With 300 bytes waiting, a busy "lp" on LPT1 gives "LPT1: lp is busy (300 bytes kept)"; zero
  // adds nothing.
  if (t.waiting_bytes > 0) text += " (" + std::to_string(t.waiting_bytes) + " bytes kept)";
  return text;
}

}  // namespace platform
