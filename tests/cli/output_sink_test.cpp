// The sink of -o and standard output on a disk that stays full.
#include "cli/output_sink.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "platform/machine.h"
#include "platform/ports/port_state.h"
#include "platform/printer.h"

namespace cli {
namespace {

constexpr std::uint8_t kReadyMask = 0xB9;
constexpr std::uint8_t kReady = 0x90;

// A job small enough to wait in the sink's buffer fails when the idle port
// writes it; a retry while the disk is still full must not read ready (the
// program would say the printer takes the bytes again), and nothing is lost.
TEST(OutputSinkTest, ARetryOnADiskStillFullStaysNotReady) {
  std::int64_t now_ms = 0;
  platform::ResetMachine();
  platform::ports::SetClock([&now_ms] { return now_ms; });
  const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  platform::BindPrinterPort(0, MakeOutputSink(fd, "/dev/full", "verstak-print: "));
  const std::string job(1000, 'x');
  platform::BiosPrintCharacters(0, reinterpret_cast<const std::uint8_t*>(job.data()), job.size());
  now_ms += platform::ports::kIdleAfter_ms;
  platform::ServicePrinterPorts();  // the idle port writes the job: the disk is full

  EXPECT_NE(platform::BiosPrinterStatus(0) & kReadyMask, kReady);  // the failure reported
  for (int retry = 0; retry < 2; ++retry) {
    EXPECT_NE(platform::BiosPrinterStatus(0) & kReadyMask, kReady) << "retry " << retry;
    EXPECT_EQ(platform::PrinterTroubleOf(0).waiting_bytes, job.size()) << "retry " << retry;
  }
  // The port keeps the bytes and says so; the sink says why, with the
  // program's name as the lines around it have.
  EXPECT_EQ(platform::PrinterPortSink(0)->Summary(),
            "verstak-print: /dev/full: No space left on device");
  platform::ports::SetClock({});
  platform::ResetMachine();
}

}  // namespace
}  // namespace cli
