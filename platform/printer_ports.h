// The machine's printer ports: the sinks behind them and how they are bound,
// serviced and finished. The BIOS printer service over them is
// platform/printer.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/printer.h"

namespace platform {

// Where a printer port's bytes go.
class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  // Takes as many of the bytes as it can now and says how many it took; a
  // sink that takes fewer keeps the port "not ready" until the rest is taken.
  virtual std::size_t Accept(const std::uint8_t* bytes, std::size_t count) = 0;
  // Status bits the sink adds (e.g. out of paper from a device); 0 if none.
  virtual std::uint8_t StatusFlags() { return 0; }
  // True while the printer cannot take bytes although none are pending
  // (a device reporting busy); the port then reads busy.
  virtual bool Busy() { return false; }
  // Waits up to timeout_ms until the sink may take bytes again; false when
  // it cannot be waited for (the port then stops waiting at once).
  virtual bool WaitReady(int timeout_ms) {
    (void)timeout_ms;
    return false;
  }
  // Failure, as against slowness: from a failed open, write or job until
  // Retry. The port then gives the sink no bytes until a retry.
  virtual bool Failed() { return false; }
  // What the sink knows of itself: its target, and the fault while Failed.
  virtual PrinterTrouble Trouble() { return {}; }
  // Clears a failure; the next Accept opens, or starts, anew.
  virtual void Retry() {}
  // Bytes the sink took but, as its failure shows, did not deliver (the
  // job of a command that failed, what a closed pipe held unread). The port
  // puts them back in front of the bytes it keeps, in order.
  virtual std::vector<std::uint8_t> TakeBack() { return {}; }
  // Called when the port has been idle for kIdleAfter_ms: a job is over.
  virtual void Idle() {}
  // The end of the program: the last job is over.
  virtual void Finish() {}
  // Lines for standard error after the program ends, separated by '\n'
  // ("" for none).
  virtual std::string Summary() { return ""; }
  // The sink took bytes but could not make all that they print (the virtual
  // printer's sheet image or PDF not written); its Summary says why.
  virtual bool OutputLost() { return false; }

  // The bytes the sink took but has not delivered, for the crash path: at
  // most two pieces, in order, in memory the sink owns. Async-signal-safe: it
  // reads plain members only, and may stop with kill(2) whatever could still
  // deliver the bytes (a command's process), so that they are kept, never
  // printed twice.
  struct HeldBytes {
    const std::uint8_t* data[2] = {nullptr, nullptr};
    std::size_t size[2] = {0, 0};
  };
  virtual HeldBytes HeldNow() { return {}; }
};

void BindPrinterPort(int printer, std::unique_ptr<PrinterSink> sink);
PrinterSink* PrinterPortSink(int printer);
std::unique_ptr<PrinterSink> MakeSink(const std::string& spec, int printer, std::string& error);
// The virtual printer lives outside the machine layer; the program's entry
// point installs its sink maker here. Without one, "virtual:DIR" keeps only
// the raw stream in DIR/LPTn.prn.
using VirtualSinkFactory =
    std::function<std::unique_ptr<PrinterSink>(const std::string& host_directory, int printer)>;
void SetVirtualSinkFactory(VirtualSinkFactory factory);
// Lets idle sinks finish their work (called at refresh points and on exit).
void ServicePrinterPorts();
// Delivers what is left (waiting a few seconds for a slow printer), finishes
// every sink and collects what became of each port's bytes.
void FinishPrinterPorts();
// What became of a bound port's bytes when the run ended.
struct PortOutcome {
  std::string port;                    // "LPT1"
  std::vector<std::string> delivered;  // the sink's own account, a line each (maybe none)
  std::uint64_t undelivered = 0;       // bytes the printer never took
  bool output_lost = false;            // the sink could not make all it printed
  bool kept = false;                   // ...written to kept_path
  std::string kept_path;
};
// One per bound port, from the last FinishPrinterPorts.
const std::vector<PortOutcome>& PrinterPortOutcomes();
// The lines for standard error of an outcome: the sink's account, then what
// the printer did not take and where it is kept.
std::vector<std::string> DescribePortOutcome(const PortOutcome& outcome);
// Every port's lines, one after the other.
std::vector<std::string> PrinterPortSummaries();
// The crash path: writes the bytes each port has not delivered (those its
// sink holds unconfirmed, then those it still keeps) to its
// LPTn.undelivered.prn with write(2) only, and stops what could still
// deliver them (a command's process), so that every byte reaches the printer
// at most once. Async-signal-safe; a shutdown hook.
void KeepPrinterBytesNow();

}  // namespace platform
