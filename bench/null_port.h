// A printer that takes every byte at once and only counts them: the port's
// sink for measuring the program's own work without a device's pace.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace bench {

class CountingSink : public platform::PrinterSink {
 public:
  explicit CountingSink(std::uint64_t& count) : count_(count) {}
  std::size_t Accept(const std::uint8_t* bytes, std::size_t count) override {
    (void)bytes;
    count_ += count;
    return count;
  }

 private:
  std::uint64_t& count_;
};

}  // namespace bench
