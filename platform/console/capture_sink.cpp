/*
 * Keeps delivered printer bytes in memory and answers status questions from one settable status
 * byte.
 */
#include "platform/console/capture_sink.h"

namespace platform::console {

std::size_t CaptureSink::Accept(const std::uint8_t* bytes, std::size_t count) {
  // A refused call uses up one failure whatever its count, and does not run on_delivery_.
  if (failures_left_ > 0) {
    --failures_left_;
    return 0;
  }
  bytes_.insert(bytes_.end(), bytes, bytes + count);
  if (count > 0 && on_delivery_) on_delivery_();
  return count;
}

std::uint8_t CaptureSink::StatusFlags() {
  return static_cast<std::uint8_t>(status_ & ~(kPrinterNotBusy | kPrinterSelected));
}

bool CaptureSink::Busy() {
  // Both bits must be set; one alone still reads busy.
  return (status_ & (kPrinterNotBusy | kPrinterSelected)) != (kPrinterNotBusy | kPrinterSelected);
}

}  // namespace platform::console
