// Printer ports whose sinks fail, not merely slow: the real sinks over a
// print queue that fails or stops reading, a full disk and a pipe whose
// reader goes away. What the printer got plus what the port kept must be
// the stream printed: nothing lost, nothing doubled.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/machine.h"
#include "platform/ports/port_state.h"
#include "platform/printer.h"
#include "tests/support/dos_test_folder.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/test_printer.h"

namespace platform::testing {
namespace {

constexpr std::uint8_t kReady = 0x90;
constexpr std::uint8_t kFailedStatus = 0x18;  // busy, I/O error

// Numbered lines, so that a lost or doubled piece shows where it was.
std::string NumberedStream(std::size_t size) {
  std::string stream;
  for (int line = 1; stream.size() < size; ++line)
    stream += "line " + std::to_string(line) + " of the stream\r\n";
  stream.resize(size);
  return stream;
}

void Print(int printer, const std::string& bytes) {
  BiosPrintCharacters(printer, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

std::string Summaries() {
  std::string text;
  for (const auto& line : PrinterPortSummaries()) text += line + "\n";
  return text;
}

class PortFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_home_.emplace("XDG_DATA_HOME", folder_ / "data");
    IgnoreWriteSignals();
    ResetMachine();
  }
  void TearDown() override {
    ResetMachine();
    data_home_.reset();
  }
  std::string Kept() const { return folder_.ReadFile("data/verstak/LPT1.undelivered.prn"); }
  void WriteScript(const std::string& name, const std::string& body) const {
    folder_.WriteFile(name, "#!/bin/sh\n" + body + "\n");
    ::chmod((folder_ / name).c_str(), 0755);
  }

  TempFolder folder_;
  std::optional<ScopedEnvironment> data_home_;
};

struct SinkFaultCase {
  const char* name;
  const char* spec;       // {dir} stands for the test's folder
  const char* delivered;  // the file that receives what the printer took ("" for none)
  const char* summary;    // a part of the summary
  // Runs after the first piece of the stream (a reader that goes away).
  std::function<void(const TempFolder&, int& reader)> after_first_piece;
};

std::string WithFolder(std::string text, const std::string& folder) {
  for (std::size_t at = text.find("{dir}"); at != std::string::npos; at = text.find("{dir}"))
    text.replace(at, 5, folder);
  return text;
}

const SinkFaultCase kSinkFaultCases[] = {
    {"QueueThatTakesAll", "command:tee {dir}/out", "out",
     "LPT1: 1 job (100000 bytes) sent to tee\n"},
    {"FileThatTakesAll", "file:{dir}/out", "out", "LPT1: 100000 bytes appended to"},
    {"QueueThatFails", "command:false", "",
     "LPT1: 1 job failed (last: false ended with exit status 1)\n"},
    {"QueueThatReadsNothing", "command:true", "",
     "LPT1: 1 job failed (last: true ended without reading"},
    {"QueueThatStopsReading", "command:dd of={dir}/out bs=1 count=1000 status=none", "out",
     "1 job failed (last: dd ended without reading"},
    {"QueueThatFailsAfterReadingAll", "command:{dir}/fails.sh", "",
     "fails.sh ended with exit status 3"},
    {"QueueThatCannotStart", "command:{dir}/missing-queue", "", "1 job failed (last: cannot start"},
    {"DiskFull", "file:/dev/full", "", "(No space left on device)"},
    {"PipeWhoseReaderLeaves", "device:{dir}/fifo", "out", "(Broken pipe)",
     [](const TempFolder& folder, int& reader) {
       // The reader takes 100 bytes and goes; what the pipe still held was
       // never delivered.
       char bytes[100];
       ASSERT_EQ(::read(reader, bytes, sizeof bytes), 100);
       folder.WriteFile("out", std::string(bytes, sizeof bytes));
       ::close(reader);
       reader = -1;
     }},
};

TEST_F(PortFailureTest, WhatThePrinterGotPlusWhatWasKeptIsTheStream) {
  const std::string stream = NumberedStream(100000);
  for (const SinkFaultCase& c : kSinkFaultCases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(folder_ / "data");
    std::filesystem::remove(folder_ / "out");
    WriteScript("fails.sh", "cat >/dev/null\nexit 3");
    int reader = -1;
    if (std::string(c.spec).starts_with("device:")) {
      ::mkfifo((folder_ / "fifo").c_str(), 0600);
      reader = ::open((folder_ / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
    }
    ResetMachine();
    std::string error;
    auto sink = MakeSink(WithFolder(c.spec, folder_.path()), 0, error);
    ASSERT_TRUE(sink) << error;
    BindPrinterPort(0, std::move(sink));

    const std::size_t piece = 997;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
      Print(0, stream.substr(at, piece));
      if (at == 0 && c.after_first_piece) c.after_first_piece(folder_, reader);
    }
    FinishPrinterPorts();
    if (reader >= 0) ::close(reader);

    const std::string delivered = *c.delivered ? folder_.ReadFile(c.delivered) : "";
    const std::string kept = Kept();
    EXPECT_EQ(delivered.size() + kept.size(), stream.size());
    EXPECT_TRUE(delivered + kept == stream)
        << "delivered " << delivered.size() << ", kept " << kept.size();
    EXPECT_NE(Summaries().find(c.summary), std::string::npos) << Summaries();
    if (!kept.empty()) {
      EXPECT_NE(Summaries().find("the printer did not take the last " +
                                 std::to_string(kept.size()) + " bytes; they are kept in"),
                std::string::npos)
          << Summaries();
    }
    std::filesystem::remove(folder_ / "fifo");
  }
}

// A file past the user's file-size limit: the write fails with EFBIG (the
// process is not ended by SIGXFSZ), and the port keeps the rest as on a full
// disk.
TEST_F(PortFailureTest, AFilePastTheSizeLimitFailsAsAFullDiskDoes) {
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit limit = before;
  limit.rlim_cur = 60000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  std::string error;
  BindPrinterPort(0, MakeSink("file:" + (folder_ / "out"), 0, error));
  const std::string stream = NumberedStream(100000);
  Print(0, stream);
  const PrinterTrouble trouble = PrinterTroubleOf(0);
  ::setrlimit(RLIMIT_FSIZE, &before);
  EXPECT_EQ(trouble.condition, PrinterCondition::kFailed);
  EXPECT_EQ(trouble.error_number, EFBIG);
  FinishPrinterPorts();
  const std::string delivered = folder_.ReadFile("out");
  EXPECT_EQ(delivered.size(), 60000u);
  EXPECT_TRUE(delivered + Kept() == stream) << "kept " << Kept().size();
  EXPECT_NE(Summaries().find("(File too large)"), std::string::npos) << Summaries();
}

// The reader of a pipe goes after the last byte was written but before it
// read them all: the end of the program finds out and keeps the rest.
TEST_F(PortFailureTest, WhatAPipeHeldWhenItsReaderLeftIsKept) {
  ::mkfifo((folder_ / "fifo").c_str(), 0600);
  int reader = ::open((folder_ / "fifo").c_str(), O_RDONLY | O_NONBLOCK);
  std::string error;
  BindPrinterPort(0, MakeSink("device:" + (folder_ / "fifo"), 0, error));
  const std::string stream = NumberedStream(5000);
  Print(0, stream);
  char bytes[100];
  ASSERT_EQ(::read(reader, bytes, sizeof bytes), 100);
  ::close(reader);
  FinishPrinterPorts();
  EXPECT_EQ(std::string(bytes, sizeof bytes) + Kept(), stream);
  EXPECT_NE(Summaries().find("LPT1: 100 bytes sent to "), std::string::npos) << Summaries();
}

// A queue that fails its first job: the failure shows at the next status
// reading, which does not try again; the reading after it starts a new
// process with the job's bytes, and they arrive once.
TEST_F(PortFailureTest, AFailedJobIsRetriedWithANewProcess) {
  WriteScript("flaky.sh",
              "if [ -e \"$1.once\" ]; then exec cat >>\"$1\"; fi\n: >\"$1.once\"\nexit 1");
  std::string error;
  BindPrinterPort(
      0, MakeSink("command:" + (folder_ / "flaky.sh") + " " + (folder_ / "out"), 0, error));
  const std::string stream = NumberedStream(5000);
  Print(0, stream);
  for (int i = 0; i < 500 && PrinterTroubleOf(0).condition != PrinterCondition::kFailed; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const PrinterTrouble trouble = PrinterTroubleOf(0);
  ASSERT_EQ(trouble.condition, PrinterCondition::kFailed);
  EXPECT_EQ(trouble.fault, PrinterFault::kExitStatus);
  EXPECT_EQ(trouble.exit_status, 1);
  EXPECT_EQ(trouble.waiting_bytes, stream.size());
  EXPECT_EQ(DescribePrinterTrouble(trouble),
            "LPT1: " + (folder_ / "flaky.sh") + " ended with exit status 1 (5000 bytes kept)");

  EXPECT_EQ(BiosPrinterStatus(0), kFailedStatus);  // reported, not retried
  EXPECT_EQ(BiosPrinterStatus(0), kReady);         // retried: a new process took the job
  FinishPrinterPorts();
  EXPECT_EQ(folder_.ReadFile("out"), stream);
  EXPECT_EQ(Kept(), "");
  EXPECT_NE(Summaries().find("1 job (5000 bytes) sent to"), std::string::npos) << Summaries();
  EXPECT_NE(Summaries().find("1 job failed (last: "), std::string::npos) << Summaries();
}

TEST_F(PortFailureTest, AFailedSinkGetsNothingUntilAStatusReadingRetries) {
  TestPrinter printer;
  printer.fail_after = 6;
  printer.give_back = 2;
  BindPrinterPort(0, std::make_unique<TestSink>(printer));
  Print(0, "abcdefgh");  // "abcdef" taken, then the failure gives back "ef"
  EXPECT_EQ(printer.Text(), "abcd");
  const int accepts_at_failure = printer.accepts;
  Print(0, "ij");         // kept behind, not offered to the failed sink
  ServicePrinterPorts();  // the idle service does not retry either
  EXPECT_EQ(printer.accepts, accepts_at_failure);

  const PrinterTrouble trouble = PrinterTroubleOf(0);
  EXPECT_EQ(trouble.condition, PrinterCondition::kFailed);
  EXPECT_EQ(trouble.waiting_bytes, 6u);  // "efghij"
  EXPECT_EQ(DescribePrinterTrouble(trouble), "LPT1: /dev/test: Input/output error (6 bytes kept)");

  EXPECT_EQ(BiosPrinterStatus(0), kFailedStatus);  // the first reading reports
  EXPECT_EQ(printer.accepts, accepts_at_failure);
  EXPECT_EQ(BiosPrinterStatus(0), kReady);  // the next one retries
  EXPECT_EQ(printer.Text(), "abcdefghij");
  EXPECT_EQ(PrinterTroubleOf(0).condition, PrinterCondition::kReady);
}

TEST_F(PortFailureTest, RetryPrinterDeliversWhatWasKept) {
  TestPrinter printer;
  printer.fail_after = 3;
  BindPrinterPort(0, std::make_unique<TestSink>(printer));
  Print(0, "abcdef");
  EXPECT_EQ(PrinterTroubleOf(0).condition, PrinterCondition::kFailed);
  RetryPrinter(0);
  EXPECT_EQ(printer.Text(), "abcdef");
  EXPECT_EQ(BiosPrinterStatus(0), kReady);
}

// The crash path writes what the ports keep and nothing else: no sink is
// finished, nothing is delivered.
TEST_F(PortFailureTest, TheCrashPathKeepsThePortsBytesByWriteAlone) {
  TestPrinter printer;
  printer.fail_after = 2;
  BindPrinterPort(0, std::make_unique<TestSink>(printer));
  Print(0, "abcdef");
  const int accepts_before = printer.accepts;
  KeepPrinterBytesNow();
  EXPECT_EQ(Kept(), "cdef");
  EXPECT_EQ(printer.accepts, accepts_before);
  EXPECT_EQ(printer.Text(), "ab");
}

// A sink leaves the process as it found it: SIGPIPE as it was, and no child
// left behind by a sink dropped in the middle of a job.
TEST_F(PortFailureTest, ACommandSinkLeavesNoTraceInTheProcess) {
  struct sigaction before {};
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &default_action, &before);
  {
    std::string error;
    auto sink = MakeSink("command:sleep 30", 0, error);
    ASSERT_TRUE(sink) << error;
    struct sigaction now {};
    ::sigaction(SIGPIPE, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "making a sink changed SIGPIPE";
    const std::string bytes = "job";
    EXPECT_EQ(sink->Accept(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 3u);
  }
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1) << "a child is left";
  EXPECT_EQ(errno, ECHILD);
  ::sigaction(SIGPIPE, &before, nullptr);
}

}  // namespace
}  // namespace platform::testing
