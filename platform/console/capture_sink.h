// The scripted machine's printer: keeps every byte that reaches the port, and
// can be told to report a status or to refuse deliveries.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/printer_ports.h"

namespace platform::console {

class CaptureSink : public PrinterSink {
 public:
  // on_delivery runs whenever bytes are taken (the scripted console counts
  // it as progress of the program).
  explicit CaptureSink(std::function<void()> on_delivery) : on_delivery_(std::move(on_delivery)) {}

  std::size_t Accept(const std::uint8_t* bytes, std::size_t count) override;
  // The port reads 90h plus these bits when the status has "not busy" and
  // "selected"; a status without either reads busy (10h).
  std::uint8_t StatusFlags() override;
  bool Busy() override;

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  void ClearBytes() { bytes_.clear(); }
  void SetStatus(std::uint8_t status) { status_ = status; }
  std::uint8_t status() const { return status_; }
  // The next `count` calls of Accept take nothing.
  void FailWrites(int count) { failures_left_ = count; }

 private:
  std::function<void()> on_delivery_;
  std::vector<std::uint8_t> bytes_;
  std::uint8_t status_ = kPrinterReady;
  int failures_left_ = 0;
};

}  // namespace platform::console
