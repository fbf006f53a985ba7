// The three printer ports: their sinks and the bytes a sink has not taken yet.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/printer_ports.h"

namespace platform::ports {

// Milliseconds of a monotonic clock; tests replace it.
using Clock = std::function<std::int64_t()>;

// A print job is what a port receives from the first byte after it has been
// idle (or since the start of the program) until it has been idle again for
// kIdleAfter_ms with nothing kept for the printer, its sink fails, or the
// program ends. The sinks are told: Idle() and Finish() end a job; a
// command sink runs one process a job, the virtual printer tears off the
// sheet.
inline constexpr std::int64_t kIdleAfter_ms = 3000;
// Beyond this many pending bytes a print call waits for the printer, as the
// BIOS does, so the program runs at the printer's pace.
inline constexpr std::size_t kPaceBytes = 4096;
// How long a print call waits before the port counts as stalled.
inline constexpr int kStallWait_ms = 10000;
// The most bytes queued between two readings of the clock.
inline constexpr std::size_t kStampEveryBytes = 4096;
// How long the end of the program waits for a printer to take what is left.
inline constexpr int kFinishWait_ms = 10000;

struct Port {
  std::unique_ptr<PrinterSink> sink;
  std::vector<std::uint8_t> pending;  // bytes from pending_start on wait for the sink
  std::size_t pending_start = 0;
  std::int64_t last_byte_ms = 0;
  // The clock is read for the first byte after each service and then every
  // kStampEveryBytes bytes: reading it for every byte would cost more than
  // composing the byte, and the idle time needs no finer grain.
  bool stamp_due = true;
  std::size_t bytes_since_stamp = 0;
  bool idle = true;      // Idle() was called after the last byte
  bool stalled = false;  // a paced wait timed out; no more waits until it moves
  // The sink failed: it gets no bytes until a retry. The first status
  // reading after the failure reports it; a later one retries.
  bool failed = false;
  bool failure_reported = false;
  // The program has heard of the failure: by a status reading, by asking
  // what the trouble is, or by a key wait that it ended.
  bool failure_told = false;
  // Where the crash path writes the bytes kept (LPTn.undelivered.prn), fixed
  // when the port is bound, so that the signal handler needs no allocation.
  std::array<char, 1024> crash_path{};
};

struct PortState {
  std::array<Port, 3> ports;
  Clock clock;                        // empty: the steady clock
  std::vector<PortOutcome> outcomes;  // from the last FinishPrinterPorts
};
extern PortState PortData;

// Drops every sink and pending byte (no Finish).
void ResetPorts();
void SetClock(Clock clock);
std::int64_t Now_ms();

// True, once, when the port has failed and the program has not heard of it
// yet (see Port::failure_told).
bool TakeUntoldFailure(int printer);
// The BIOS status byte of a port after trying to deliver pending bytes.
std::uint8_t PortStatus(int printer);
// A write through the printer's DOS device: all bytes are taken when the port
// is ready, none when it is not (so that a retry sends them exactly once).
bool DeviceWrite(int printer, const std::uint8_t* bytes, std::size_t count);
// Saves the bytes a port could not deliver at the end; returns the summary line.
void KeepUndelivered(int printer, Port& port, PortOutcome& outcome);
// The file that keeps a port's undelivered bytes.
std::string UndeliveredPath(int printer);

}  // namespace platform::ports
