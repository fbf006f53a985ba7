/*
 * Drives printer ports through the BIOS calls and the DOS device names, with a TestPrinter behind
 * each bound sink standing in for the hardware. Bytes go from the caller into the port and on to
 * the sink as it accepts them; what it refuses waits in the port, and later prints, status
 * readings and service calls offer it again. The tests script the refusals and status flags, then
 * compare the bytes received with those printed. Ports and their clock are shared by the whole
 * process, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <memory>
#include <vector>

#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/ports/port_state.h"
#include "platform/printer.h"
#include "tests/support/dos_test_folder.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/test_printer.h"

namespace platform::testing {
namespace {

// Bit 80h means not busy and 10h means selected, so a busy printer is still selected but has lost
// the high bit.
constexpr std::uint8_t kReady = 0x90;
constexpr std::uint8_t kBusy = 0x10;

// The bound sink works on printer_ itself, so a test can change limits or flags after binding and
// see the effect at the next call.
class PortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMachine();
    ports::SetClock([this] { return now_ms_; });
    BindPrinterPort(0, std::make_unique<TestSink>(printer_));
  }
  void TearDown() override {
    // The clock function holds a pointer to this fixture, so it must be removed before the fixture
    // is destroyed.
    ports::SetClock({});
    ResetMachine();
  }

  // Time stands still unless a test adds to it, so quiet periods are exact and need no sleeping.
  std::int64_t now_ms_ = 1'000'000;
  TestPrinter printer_;
};

const std::string kText = "\x1B@Hello, printer\r\n\x0C";

TEST_F(PortTest, BytesAreDeliveredInOrderWhateverTheSinkTakes) {
  const std::vector<std::deque<std::size_t>> fault_patterns = {
      {},                     // takes everything
      {0, 0, 0, 0},           // refuses the first bytes for a while
      {0, 1, 0, 1, 0, 0, 1},  // one byte now and then
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 3},
  };
  for (const auto& pattern : fault_patterns) {
    // The patterns differ in length, so the size is enough to tell which one failed.
    SCOPED_TRACE(pattern.size());
    // This replaces the limits and empties the received bytes while the sink stays bound. Nothing
    // is left in the port from the round before, since that round ended with a ready status.
    printer_ = TestPrinter{.limits = pattern};
    for (const char ch : kText) {
      const std::uint8_t status = BiosPrintCharacter(0, static_cast<std::uint8_t>(ch));
      // Busy does not mean the byte was refused: the port has kept it, and printing it again would
      // double it.
      EXPECT_TRUE(status == kReady || status == kBusy) << int(status);
    }
    // Reading the status also offers the waiting bytes again, so the loop drives delivery. The
    // bound of 100 ends it if the port never becomes ready.
    int status_reads = 0;
    while (BiosPrinterStatus(0) != kReady && status_reads < 100) ++status_reads;
    EXPECT_EQ(std::string(printer_.received.begin(), printer_.received.end()), kText);
  }
}

TEST_F(PortTest, StatusReadsNotReadyWhileBytesWait) {
  // These refusals last through the print and the first status reading; once they are used up the
  // printer takes everything.
  printer_.limits = {0, 0, 0};
  EXPECT_EQ(BiosPrintCharacter(0, 'A'), kBusy);  // the sink took nothing
  EXPECT_EQ(BiosPrinterStatus(0), kBusy);        // still nothing
  EXPECT_EQ(BiosPrinterStatus(0), kReady);       // delivered now
  EXPECT_EQ(printer_.received, std::vector<std::uint8_t>{'A'});
}

TEST_F(PortTest, SinkFlagsAndMissingSinksReadNotReady) {
  printer_.flags = 0x20;  // out of paper
  // The sink's flag is added to the ready value: 90h | 20h = B0h.
  EXPECT_EQ(BiosPrinterStatus(0), 0xB0);
  EXPECT_NE(BiosPrinterStatus(1) & 0xB9, 0x90);  // nothing bound
  // There is no port 7, so not even the selected bit is set.
  EXPECT_EQ(BiosPrinterStatus(7), 0);
}

TEST_F(PortTest, DeviceWritesAreAllOrNothingSoARetryNeverDoubles) {
  dos::Handle device = dos::kNoHandle;
  ASSERT_EQ(dos::Create("C:\\TEXTS\\lpt1.txt", device), 0);  // the device in any folder
  const std::vector<std::uint8_t> reset = {0x1B, '@', 0x1B, '8'};
  const std::vector<std::uint8_t> define = {0x1B, '&', 0, 32, 255};

  // The printer takes one byte of the four in reset and then refuses twice, so the next write
  // finds the port still holding three.
  printer_.limits = {1, 0, 0};
  EXPECT_EQ(dos::Write(device, reset), 0);    // taken by the port; 3 bytes still wait
  // Taking even part of define here would send that part twice, because the program repeats the
  // whole write after an error.
  EXPECT_EQ(dos::Write(device, define), 29);  // not ready: nothing of it taken
  EXPECT_EQ(dos::Write(device, define), 0);   // the retry, once the printer took the rest
  EXPECT_EQ(dos::Close(device), 0);

  std::vector<std::uint8_t> expected = reset;
  expected.insert(expected.end(), define.begin(), define.end());
  EXPECT_EQ(printer_.received, expected);
}

TEST_F(PortTest, EachDeviceNameWritesToItsOwnPort) {
  TestPrinter second, third;
  BindPrinterPort(1, std::make_unique<TestSink>(second));
  BindPrinterPort(2, std::make_unique<TestSink>(third));
  // The index is the port number, which lets the check below go through all three ports.
  TestPrinter* const printers[3] = {&printer_, &second, &third};
  struct Case {
    const char* name;
    int port;
  };
  // A folder, an extension and the case of the letters make no difference: "C:\TEXTS\prn.txt" is
  // the printer, not a file. PRN and LPT1 share port 0.
  const Case cases[] = {
      {"PRN", 0}, {"C:\\TEXTS\\prn.txt", 0}, {"LPT1", 0}, {"lpt2", 1}, {"LPT3.DOC", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (TestPrinter* printer : printers) printer->received.clear();
    dos::Handle device = dos::kNoHandle;
    ASSERT_EQ(dos::Create(c.name, device), 0);
    const std::vector<std::uint8_t> bytes = {'x'};
    EXPECT_EQ(dos::Write(device, bytes), 0);
    EXPECT_EQ(dos::Close(device), 0);
    for (int port = 0; port < 3; ++port) {
      // The other two ports must stay empty, so a byte sent to several printers fails too.
      EXPECT_EQ(printers[port]->received, port == c.port ? bytes : std::vector<std::uint8_t>{})
          << "port " << port;
    }
  }
}

TEST_F(PortTest, DeviceWriteFailsWhileThePrinterIsOff) {
  dos::Handle device = dos::kNoHandle;
  ASSERT_EQ(dos::Create("LPT1", device), 0);
  printer_.flags = 0x08;
  const std::vector<std::uint8_t> bytes = {'x'};
  EXPECT_EQ(dos::Write(device, bytes), 29);
  // The refused byte must not wait in the port, or the repeated write below would print it twice.
  EXPECT_TRUE(printer_.received.empty());
  printer_.flags = 0;
  EXPECT_EQ(dos::Write(device, bytes), 0);
  EXPECT_EQ(printer_.received, bytes);
  EXPECT_EQ(dos::Close(device), 0);
}

TEST_F(PortTest, IdleComesOnceAfterAQuietPeriodWithNothingPending) {
  BiosPrintCharacter(0, 'a');
  // One millisecond short of the period gives no idle call; reaching it exactly does. The second
  // service call after that shows that idle is not repeated.
  now_ms_ += ports::kIdleAfter_ms - 1;
  ServicePrinterPorts();
  EXPECT_EQ(printer_.idles, 0);
  now_ms_ += 1;
  ServicePrinterPorts();
  ServicePrinterPorts();
  EXPECT_EQ(printer_.idles, 1);

  // The four refusals keep 'b' waiting through the print and the next two service calls.
  printer_.limits = {0, 0, 0, 0};  // the next byte waits
  BiosPrintCharacter(0, 'b');
  // The clock does not move again, so the quiet period is not restarted when the byte is finally
  // delivered; only the waiting byte holds the idle call back.
  now_ms_ += ports::kIdleAfter_ms;
  ServicePrinterPorts();  // still pending after this one
  EXPECT_EQ(printer_.idles, 1);
  ServicePrinterPorts();
  ServicePrinterPorts();  // delivered on this one, idle long since
  ServicePrinterPorts();
  EXPECT_EQ(printer_.idles, 2);
  EXPECT_EQ(std::string(printer_.received.begin(), printer_.received.end()), "ab");
}

TEST_F(PortTest, FinishDeliversWhatItCanAndKeepsTheRest) {
  TempFolder data;
  // The kept bytes go below XDG_DATA_HOME, so it must point to the temporary folder before the
  // ports finish.
  const ScopedEnvironment data_home("XDG_DATA_HOME", data.path());
  for (const char ch : std::string("ab")) BiosPrintCharacter(0, static_cast<std::uint8_t>(ch));
  // A hundred refusals outlast the four prints and the finish, so none of "cdef" gets through.
  printer_.limits = std::deque<std::size_t>(100, 0);  // the printer stops taking anything
  for (const char ch : std::string("cdef")) BiosPrintCharacter(0, static_cast<std::uint8_t>(ch));
  FinishPrinterPorts();
  // The sink is finished once even though bytes remain undelivered.
  EXPECT_EQ(printer_.finishes, 1);
  EXPECT_EQ(std::string(printer_.received.begin(), printer_.received.end()), "ab");
  EXPECT_EQ(data.ReadFile("verstak/LPT1.undelivered.prn"), "cdef");
  // Only port 0 has a sink, so there is one summary and one outcome.
  ASSERT_EQ(PrinterPortSummaries().size(), 1u);
  EXPECT_NE(PrinterPortSummaries()[0].find("LPT1.undelivered.prn"), std::string::npos);
  // The same as values, for a front end's exit status.
  ASSERT_EQ(PrinterPortOutcomes().size(), 1u);
  const PortOutcome& outcome = PrinterPortOutcomes()[0];
  EXPECT_EQ(outcome.port, "LPT1");
  // The four bytes of "cdef"; the delivered "ab" is not counted.
  EXPECT_EQ(outcome.undelivered, 4u);
  EXPECT_TRUE(outcome.kept);
  EXPECT_EQ(outcome.kept_path, data.path() + "/verstak/LPT1.undelivered.prn");
}

}  // namespace
}  // namespace platform::testing
