// The BIOS printer service over the port sinks.
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/host/host_paths.h"
#include "platform/host/signals.h"
#include "platform/ports/port_state.h"
#include "platform/printer.h"

namespace platform::ports {

PortState PortData;

namespace {

// What a port without a sink, like one without a printer, reads.
constexpr std::uint8_t kNoPrinter = kPrinterIoError;
// A failed sink: busy, with an I/O error.
constexpr std::uint8_t kFailedStatus = kPrinterSelected | kPrinterIoError;

Port* PortOf(int printer) {
  if (printer < 0 || printer > 2) return nullptr;
  return &PortData.ports[static_cast<std::size_t>(printer)];
}

std::size_t PendingCount(const Port& port) {
  return port.pending.size() - port.pending_start;
}

// Once the sink has failed, what it gives back goes in front of the bytes
// waiting, so that they stay in the order they were printed.
void NoteFailure(Port& port) {
  if (port.failed || !port.sink->Failed()) return;
  port.failed = true;
  port.failure_reported = false;
  port.failure_told = false;
  port.stalled = false;
  const std::vector<std::uint8_t> back = port.sink->TakeBack();
  port.pending.insert(port.pending.begin() + static_cast<std::ptrdiff_t>(port.pending_start),
                      back.begin(), back.end());
}

// Hands pending bytes to the sink in order, as many as it takes. A failed
// sink gets nothing until a retry.
void Deliver(Port& port) {
  NoteFailure(port);
  if (port.failed) return;
  while (PendingCount(port) > 0) {
    const std::size_t taken =
        port.sink->Accept(port.pending.data() + port.pending_start, PendingCount(port));
    if (taken == 0) break;
    port.pending_start += std::min(taken, PendingCount(port));
    port.stalled = false;
  }
  NoteFailure(port);
  if (port.pending_start == port.pending.size()) {
    port.pending.clear();
    port.pending_start = 0;
  } else if (port.pending_start > 65536 && port.pending_start * 2 > port.pending.size()) {
    port.pending.erase(port.pending.begin(),
                       port.pending.begin() + static_cast<std::ptrdiff_t>(port.pending_start));
    port.pending_start = 0;
  }
}

// Waits, up to wait_ms in all, while more than `limit` bytes are pending and
// the sink can be waited for. A termination signal ends the wait: the run is
// to end, and what the printer has not taken is kept.
void DeliverWaiting(Port& port, std::size_t limit, int wait_ms) {
  Deliver(port);
  const std::int64_t deadline = Now_ms() + wait_ms;
  while (PendingCount(port) > limit && !port.failed && console::PendingSignal() == 0) {
    const std::int64_t left_ms = deadline - Now_ms();
    if (left_ms <= 0) break;
    if (!port.sink->WaitReady(static_cast<int>(std::min<std::int64_t>(left_ms, 250)))) break;
    Deliver(port);
  }
}

void StampLastByte(Port& port, std::size_t count) {
  port.bytes_since_stamp += count;
  if (port.stamp_due || port.bytes_since_stamp >= kStampEveryBytes) {
    port.last_byte_ms = Now_ms();
    port.stamp_due = false;
    port.bytes_since_stamp = 0;
  }
}

void Queue(Port& port, const std::uint8_t* bytes, std::size_t count) {
  StampLastByte(port, count);
  port.idle = false;
  NoteFailure(port);
  if (port.failed) {
    // Kept behind the bytes that wait for the retry.
    port.pending.insert(port.pending.end(), bytes, bytes + count);
    return;
  }
  if (PendingCount(port) == 0) {
    // Nothing waiting: the sink may take the bytes straight away, in order.
    const std::size_t taken = port.sink->Accept(bytes, count);
    if (taken >= count) {
      port.stalled = false;
      NoteFailure(port);
      return;
    }
    port.pending.insert(port.pending.end(), bytes + taken, bytes + count);
    if (taken > 0) Deliver(port);  // it took some: it may take more, as Deliver goes on
    NoteFailure(port);
  } else {
    port.pending.insert(port.pending.end(), bytes, bytes + count);
    Deliver(port);
  }
  // Once a termination signal has come the run is about to end: no waiting
  // for the printer then (the end of the program waits for it instead).
  if (PendingCount(port) > kPaceBytes && !port.stalled && console::PendingSignal() == 0) {
    DeliverWaiting(port, kPaceBytes, kStallWait_ms);
    port.stalled = PendingCount(port) > kPaceBytes;
    port.stamp_due = true;  // the wait took time of its own
  }
}

void Retry(Port& port) {
  if (port.failed) {
    port.failed = false;
    port.sink->Retry();
  }
  port.stalled = false;
  Deliver(port);
}

// A failure the reading itself met is reported by it.
std::uint8_t FailedStatus(Port& port) {
  port.failure_reported = true;
  port.failure_told = true;
  return kFailedStatus;
}

// The status after a print call: a failed port is neither retried nor
// counted as reported (the program does not look at that status).
std::uint8_t StatusAfterPrinting(Port& port) {
  Deliver(port);
  if (port.failed) return kFailedStatus;
  if (PendingCount(port) > 0 || port.sink->Busy()) return kPrinterSelected;
  return static_cast<std::uint8_t>(kPrinterNotBusy | kPrinterSelected | port.sink->StatusFlags());
}

std::uint8_t StatusOf(Port& port) {
  if (!port.sink) return kNoPrinter;
  NoteFailure(port);
  if (port.failed && !port.failure_reported) return FailedStatus(port);
  if (port.failed) Retry(port);
  Deliver(port);
  if (port.failed) return FailedStatus(port);
  if (PendingCount(port) > 0 || port.sink->Busy()) return kPrinterSelected;
  const std::uint8_t flags = port.sink->StatusFlags();
  NoteFailure(port);  // a device that cannot be opened fails here
  if (port.failed) return FailedStatus(port);
  return static_cast<std::uint8_t>(kPrinterNotBusy | kPrinterSelected | flags);
}

// Where the crash path keeps a port's bytes, as a C string.
void FixCrashPath(int printer, Port& port) {
  const std::string path = UndeliveredPath(printer);
  port.crash_path.fill('\0');
  if (path.size() < port.crash_path.size())
    std::memcpy(port.crash_path.data(), path.data(), path.size());
}

bool WriteAllNow(int fd, const std::uint8_t* bytes, std::size_t count) {
  std::size_t written = 0;
  while (written < count) {
    const ssize_t put = ::write(fd, bytes + written, count - written);
    if (put <= 0) return false;
    written += static_cast<std::size_t>(put);
  }
  return true;
}

// Async-signal-safe: mkdir(2) for each folder of the path, open(2),
// write(2), close(2); the sink's HeldNow. The bytes the sink holds came
// before those the port keeps.
void KeepNow(Port& port) {
  if (!port.sink) return;
  const PrinterSink::HeldBytes held = port.sink->HeldNow();
  const std::size_t count = PendingCount(port);
  char* path = port.crash_path.data();
  if (count + held.size[0] + held.size[1] == 0 || path[0] == '\0') return;
  for (char* slash = path + 1; *slash != '\0'; ++slash) {
    if (*slash != '/') continue;
    *slash = '\0';
    ::mkdir(path, 0777);
    *slash = '/';
  }
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return;
  const bool kept =
      WriteAllNow(fd, held.data[0], held.size[0]) && WriteAllNow(fd, held.data[1], held.size[1]);
  if (kept) WriteAllNow(fd, port.pending.data() + port.pending_start, count);
  ::close(fd);
}

}  // namespace

// Bytes a printer never took are not thrown away: they go to a file beside
// the virtual printer's output, and the summary says where.
std::string UndeliveredPath(int printer) {
  return config::DataDirectory() + "/LPT" + std::to_string(printer + 1) + ".undelivered.prn";
}

void KeepUndelivered(int printer, Port& port, PortOutcome& outcome) {
  const std::size_t count = PendingCount(port);
  const std::string folder = config::DataDirectory();
  const std::string path = UndeliveredPath(printer);
  bool kept = config::MakeDirectories(folder);
  if (kept) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    kept = fd >= 0;
    std::size_t written = 0;
    while (kept && written < count) {
      const ssize_t put =
          ::write(fd, port.pending.data() + port.pending_start + written, count - written);
      if (put <= 0)
        kept = false;
      else
        written += static_cast<std::size_t>(put);
    }
    if (fd >= 0) ::close(fd);
  }
  outcome.undelivered = count;
  outcome.kept = kept;
  outcome.kept_path = path;
}

void ResetPorts() {
  for (auto& port : PortData.ports) port = Port{};
}

void SetClock(Clock clock) {
  PortData.clock = std::move(clock);
}

// Every queued byte is stamped, so the clock must be cheap: the coarse
// monotonic clock costs a fraction of the precise one and its few
// milliseconds of resolution are far below the idle and stall times.
std::int64_t Now_ms() {
  if (PortData.clock) return PortData.clock();
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

std::uint8_t PortStatus(int printer) {
  Port* port = PortOf(printer);
  return port == nullptr ? 0 : StatusOf(*port);
}

bool TakeUntoldFailure(int printer) {
  Port* port = PortOf(printer);
  if (port == nullptr || !port->sink) return false;
  NoteFailure(*port);
  if (!port->failed || port->failure_told) return false;
  port->failure_told = true;
  return true;
}

bool DeviceWrite(int printer, const std::uint8_t* bytes, std::size_t count) {
  Port* port = PortOf(printer);
  if (port == nullptr || !port->sink) return false;
  if (!PrinterStatusReady(StatusOf(*port))) return false;
  Queue(*port, bytes, count);
  return true;
}

}  // namespace platform::ports

namespace platform {

std::uint8_t BiosPrintCharacter(int printer, std::uint8_t byte) {
  return BiosPrintCharacters(printer, &byte, 1);
}

std::uint8_t BiosPrintCharacters(int printer, const std::uint8_t* bytes, std::size_t count) {
  ports::Port* port = printer >= 0 && printer <= 2
                          ? &ports::PortData.ports[static_cast<std::size_t>(printer)]
                          : nullptr;
  if (port == nullptr) return 0;
  if (!port->sink) return ports::kNoPrinter;
  if (count > 0) ports::Queue(*port, bytes, count);
  return ports::StatusAfterPrinting(*port);
}

std::uint8_t BiosPrinterStatus(int printer) {
  return ports::PortStatus(printer);
}

void BindPrinterPort(int printer, std::unique_ptr<PrinterSink> sink) {
  if (printer < 0 || printer > 2) return;
  auto& port = ports::PortData.ports[static_cast<std::size_t>(printer)];
  port = ports::Port{};
  port.sink = std::move(sink);
  ports::FixCrashPath(printer, port);
}

PrinterSink* PrinterPortSink(int printer) {
  if (printer < 0 || printer > 2) return nullptr;
  return ports::PortData.ports[static_cast<std::size_t>(printer)].sink.get();
}

void ServicePrinterPorts() {
  for (auto& port : ports::PortData.ports) {
    if (!port.sink) continue;
    port.stamp_due = true;
    ports::Deliver(port);
    if (!port.idle && port.pending.empty() && !port.failed &&
        ports::Now_ms() - port.last_byte_ms >= ports::kIdleAfter_ms) {
      port.idle = true;
      port.sink->Idle();
    }
  }
}

void FinishPrinterPorts() {
  auto& outcomes = ports::PortData.outcomes;
  outcomes.clear();
  for (int printer = 0; printer < 3; ++printer) {
    auto& port = ports::PortData.ports[static_cast<std::size_t>(printer)];
    if (!port.sink) continue;
    ports::DeliverWaiting(port, 0, ports::kFinishWait_ms);
    if (!port.idle && port.pending.empty()) port.idle = true;
    port.sink->Finish();
    ports::NoteFailure(port);  // the last job may fail as it ends
    PortOutcome& outcome = outcomes.emplace_back();
    outcome.port = "LPT" + std::to_string(printer + 1);
    outcome.output_lost = port.sink->OutputLost();
    const std::string summary = port.sink->Summary();
    std::size_t start = 0;
    while (start < summary.size()) {
      const std::size_t end = std::min(summary.find('\n', start), summary.size());
      if (end > start) outcome.delivered.push_back(summary.substr(start, end - start));
      start = end + 1;
    }
    if (!port.pending.empty()) {
      ports::KeepUndelivered(printer, port, outcome);
      port.pending.clear();
      port.pending_start = 0;
    }
  }
}

const std::vector<PortOutcome>& PrinterPortOutcomes() {
  return ports::PortData.outcomes;
}

std::vector<std::string> DescribePortOutcome(const PortOutcome& outcome) {
  std::vector<std::string> lines = outcome.delivered;
  if (outcome.undelivered > 0) {
    const std::string not_taken = outcome.port + ": the printer did not take the last " +
                                  std::to_string(outcome.undelivered) + " bytes";
    lines.push_back(not_taken +
                    (outcome.kept ? "; they are kept in " : ", and they could not be kept in ") +
                    outcome.kept_path);
  }
  return lines;
}

std::vector<std::string> PrinterPortSummaries() {
  std::vector<std::string> lines;
  for (const PortOutcome& outcome : PrinterPortOutcomes()) {
    for (std::string& line : DescribePortOutcome(outcome)) lines.push_back(std::move(line));
  }
  return lines;
}

void KeepPrinterBytesNow() {
  for (auto& port : ports::PortData.ports) ports::KeepNow(port);
}

PrinterTrouble PrinterTroubleOf(int printer) {
  PrinterTrouble trouble;
  trouble.condition = PrinterCondition::kNoPrinter;
  if (printer < 0 || printer > 2) return trouble;
  auto& port = ports::PortData.ports[static_cast<std::size_t>(printer)];
  trouble.port = "LPT" + std::to_string(printer + 1);
  if (!port.sink) return trouble;
  std::uint8_t flags = 0;
  ports::NoteFailure(port);
  if (!port.failed) {
    flags = port.sink->StatusFlags();  // a device that cannot be opened fails here
    ports::NoteFailure(port);
  }
  const std::string name = trouble.port;
  trouble = port.sink->Trouble();
  trouble.port = name;
  trouble.waiting_bytes = ports::PendingCount(port);
  if (port.failed) {
    port.failure_told = true;
    trouble.condition = PrinterCondition::kFailed;
    return trouble;
  }
  trouble.fault = PrinterFault::kNone;
  trouble.status_flags = static_cast<std::uint8_t>(flags & (kPrinterOutOfPaper | kPrinterIoError));
  if (trouble.status_flags != 0)
    trouble.condition = PrinterCondition::kNotReady;
  else if (trouble.waiting_bytes > 0 || port.sink->Busy())
    trouble.condition = PrinterCondition::kBusy;
  else
    trouble.condition = PrinterCondition::kReady;
  return trouble;
}

void RetryPrinter(int printer) {
  if (printer < 0 || printer > 2) return;
  auto& port = ports::PortData.ports[static_cast<std::size_t>(printer)];
  if (!port.sink) return;
  ports::Retry(port);
  // The one who asked for the retry sees what became of it.
  if (port.failed) port.failure_reported = true;
}

}  // namespace platform
