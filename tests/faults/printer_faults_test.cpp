// A printer port that fails under the program: deliveries refused now and
// then, bytes taken only in part, a printer that stays off for a while. The
// bytes that finally reach the printer must be those of a run without
// faults, nothing lost and nothing doubled, and the not-ready box must show
// where the program tests the printer's status.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "platform/machine.h"
#include "settings/print_settings.h"
#include "tests/support/faults_fixture.h"
#include "tests/support/test_printer.h"

namespace faults {
namespace {

constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max();

struct FaultPlan {
  int fail_every = 0;                 // every k-th delivery takes nothing (0: none)
  std::size_t take_at_most = 0;       // a delivery takes at most this many bytes (0: all)
  std::size_t outage_after = kNever;  // once the printer holds this many bytes...
  int outage_calls = 0;               // ...it refuses this many deliveries and status probes
};

// A printer that keeps what it takes and fails as its plan says. While off
// it refuses bytes and reads busy, as a printer switched off line does;
// waiting for it is worth while only when it is on.
std::unique_ptr<TestSink> FaultySink(TestPrinter& printer, const FaultPlan& plan) {
  printer.fail_every = plan.fail_every;
  printer.take_at_most = plan.take_at_most;
  printer.outage_after = plan.outage_after;
  printer.outage_calls = plan.outage_calls;
  printer.can_wait = true;
  return std::make_unique<TestSink>(printer);
}

struct PrinterFaultCase {
  const char* name;
  const char* printer_and_font;  // from "Выбор файла" to the page view
  FaultPlan plan;
};

std::ostream& operator<<(std::ostream& out, const PrinterFaultCase& c) {
  return out << c.name;
}

std::string PrinterAndFont(const char* printer, const char* font) {
  return std::string(printer) + kChooseFirstFile + font;
}

class PrinterFaultsTest : public WholeProgramTest,
                          public ::testing::WithParamInterface<PrinterFaultCase> {
 protected:
  // Runs the program with the printer of the plan on LPT1: prints the file
  // to the end, opens it again, leaves the view and ends the work. A space
  // answers each not-ready box; spaces the boxes leave are ignored by the
  // page view. The same keys serve the run without faults.
  int RunRoad(const FaultPlan& plan, const std::string& keys, bool finish = true) {
    StartMachine();
    WriteFile("TEXT.TXT", NumberedText(70));  // two sheets of 63 lines
    printer = TestPrinter{};
    platform::BindPrinterPort(0, FaultySink(printer, plan));
    if (finish) return RunProgramWith(keys);
    scripted::AddKeys(keys);
    return scripted::Run(RunProgram);
  }

  std::string FullRoad() const {
    const PrinterFaultCase& c = GetParam();
    const std::string spaces = Spaces(c.plan.outage_calls);
    return std::string(c.printer_and_font) + spaces + kPrintToEnd + kOpenAgain + spaces + "<Esc>" +
           kEndOfWork;
  }

  TestPrinter printer;
  Bytes& taken = printer.received;
  int& faults = printer.faults;  // deliveries refused or cut short, probes answered busy
};

TEST_P(PrinterFaultsTest, PrinterGetsTheBytesOfARunWithoutFaults) {
  const PrinterFaultCase& c = GetParam();
  ASSERT_EQ(RunRoad(FaultPlan{}, FullRoad()), 0);
  const Bytes expected = taken;
  ASSERT_EQ(faults, 0);
  ASSERT_GT(expected.size(), c.plan.outage_after == kNever ? 1000 : c.plan.outage_after + 100);

  ASSERT_EQ(RunRoad(c.plan, FullRoad()), 0) << ScreenText();
  EXPECT_GT(faults, 0) << "the fault never happened";
  ASSERT_EQ(taken.size(), expected.size());
  EXPECT_TRUE(taken == expected)
      << ScreenText() << "first difference at byte "
      << std::mismatch(taken.begin(), taken.end(), expected.begin()).first - taken.begin();
}

const std::string kEpsonFast = PrinterAndFont(kEpsonPrinter, kFontFastAndPrint);
const std::string kRaw = PrinterAndFont("", kFontNoneAndPrint);
const std::string kGraphicTypewriter = PrinterAndFont("", kFontTypewriterAndPrint);

// Raw text: 70 lines of 23 bytes and a form feed. Typewriter lines are a
// few thousand bytes of graphics each.
const PrinterFaultCase kPrinterFaultCases[] = {
    {"DownloadEveryThirdDeliveryRefused", kEpsonFast.c_str(), {.fail_every = 3}},
    {"DownloadTakenFiveBytesAtATime", kEpsonFast.c_str(), {.take_at_most = 5}},
    {"DownloadPrinterOffForAWhile", kEpsonFast.c_str(), {.outage_after = 1000, .outage_calls = 12}},
    {"RawEverySecondDeliveryRefused", kRaw.c_str(), {.fail_every = 2}},
    {"RawTakenThreeBytesAtATimeAfterAStop",
     kRaw.c_str(),
     {.take_at_most = 3, .outage_after = 200, .outage_calls = 100}},
    {"RawPrinterOffForAWhileInTheSheet", kRaw.c_str(), {.outage_after = 500, .outage_calls = 300}},
    {"RawPrinterStillOffAtTheNextOpening",
     kRaw.c_str(),
     {.outage_after = 500, .outage_calls = 2 * 1200 + 20}},
    {"GraphicEverySeventhDeliveryRefused", kGraphicTypewriter.c_str(), {.fail_every = 7}},
    {"GraphicTaken100BytesAtATimeAfterAStop",
     kGraphicTypewriter.c_str(),
     {.take_at_most = 100, .outage_after = 5000, .outage_calls = 5000}},
    {"GraphicPrinterOffForAWhileInTheSheet",
     kGraphicTypewriter.c_str(),
     {.outage_after = 20000, .outage_calls = 2000}},
};

INSTANTIATE_TEST_SUITE_P(Faults, PrinterFaultsTest, ::testing::ValuesIn(kPrinterFaultCases),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

// The same roads up to the second opening with nobody to answer the box:
// the run stops where the program waits in it. Printing itself never tests
// the status, so an outage while printing shows at the next opening.
using NotReadyBoxTest = PrinterFaultsTest;

TEST_P(NotReadyBoxTest, ShowsAtTheStatusTest) {
  const PrinterFaultCase& c = GetParam();
  const std::string keys = std::string(c.printer_and_font) + kPrintToEnd + kOpenAgain;
  EXPECT_EQ(RunRoad(c.plan, keys, false), scripted::kScriptExhausted);
  EXPECT_EQ(BoxRows(), kNotReadyBox) << ScreenText();
}

constexpr int kForLong = 1 << 30;
const PrinterFaultCase kNotReadyBoxCases[] = {
    {"InTheDownload", kEpsonFast.c_str(), {.outage_after = 1000, .outage_calls = 12}},
    {"AfterRawPrinting", kRaw.c_str(), {.outage_after = 500, .outage_calls = kForLong}},
    {"AfterGraphicPrinting",
     kGraphicTypewriter.c_str(),
     {.outage_after = 20000, .outage_calls = kForLong}},
};

INSTANTIATE_TEST_SUITE_P(Faults, NotReadyBoxTest, ::testing::ValuesIn(kNotReadyBoxCases),
                         [](const auto& test_info) { return std::string(test_info.param.name); });

// Esc in the box during the download: nothing more is sent, and what was
// sent is exactly the beginning of the full preparation, no byte twice.
TEST_F(WholeProgramTest, GivingUpInTheDownloadSendsAPrefixOfThePreparation) {
  TestPrinter first;
  const Bytes& full = first.received;
  WriteFile("TEXT.TXT", NumberedText(3));
  platform::BindPrinterPort(0, FaultySink(first, FaultPlan{}));
  const std::string road = PrinterAndFont(kEpsonPrinter, kFontFastAndPrint);
  ASSERT_EQ(RunProgramWith(road + "<Esc>" + kEndOfWork), 0);
  ASSERT_EQ(full.size(), 2709u);  // Esc in the view: the preparation only

  StartMachine();
  WriteFile("TEXT.TXT", NumberedText(3));
  TestPrinter second;
  const Bytes& taken = second.received;
  const int& faults = second.faults;
  platform::BindPrinterPort(0,
                            FaultySink(second, FaultPlan{.outage_after = 1000, .outage_calls = 3}));
  // The box: Esc gives up; the view opens without printing; Esc leaves it.
  ASSERT_EQ(RunProgramWith(road + "<Esc><Esc>" + kEndOfWork), 0) << ScreenText();
  EXPECT_GT(faults, 0);
  ASSERT_GE(taken.size(), 1000u);
  ASSERT_LT(taken.size(), 1010u);
  EXPECT_TRUE(std::equal(taken.begin(), taken.end(), full.begin()));
}

}  // namespace
}  // namespace faults
