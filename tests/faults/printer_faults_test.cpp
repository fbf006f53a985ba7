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
// it refuses bytes and reads busy, as a printer switched off line does.
class FaultySink : public platform::PrinterSink {
 public:
  FaultySink(Bytes& taken, int& faults, FaultPlan plan)
      : taken_(taken), faults_(faults), plan_(plan) {}

  std::size_t Accept(const std::uint8_t* bytes, std::size_t count) override {
    ++deliveries_;
    if (Off()) return 0;
    if (plan_.fail_every > 0 && deliveries_ % plan_.fail_every == 0) {
      ++faults_;
      return 0;
    }
    const std::size_t take = plan_.take_at_most == 0 ? count : std::min(count, plan_.take_at_most);
    if (take < count) ++faults_;
    taken_.insert(taken_.end(), bytes, bytes + take);
    return take;
  }
  bool Busy() override { return Off(); }
  // Waiting is worth while only when it is on: an outage is counted in
  // questions, not in time.
  bool WaitReady(int) override { return outage_left_ == 0; }

 private:
  // Each question to a printer that is off uses up one call of the outage.
  bool Off() {
    if (!outage_started_ && taken_.size() >= plan_.outage_after) {
      outage_started_ = true;
      outage_left_ = plan_.outage_calls;
    }
    if (outage_left_ == 0) return false;
    --outage_left_;
    ++faults_;
    return true;
  }

  Bytes& taken_;
  int& faults_;  // deliveries refused or cut short, probes answered busy
  FaultPlan plan_;
  long deliveries_ = 0;
  bool outage_started_ = false;
  int outage_left_ = 0;
};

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
    taken.clear();
    faults = 0;
    platform::BindPrinterPort(0, std::make_unique<FaultySink>(taken, faults, plan));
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

  Bytes taken;
  int faults = 0;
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
  Bytes full;
  int faults = 0;
  WriteFile("TEXT.TXT", NumberedText(3));
  platform::BindPrinterPort(0, std::make_unique<FaultySink>(full, faults, FaultPlan{}));
  const std::string road = PrinterAndFont(kEpsonPrinter, kFontFastAndPrint);
  ASSERT_EQ(RunProgramWith(road + "<Esc>" + kEndOfWork), 0);
  ASSERT_EQ(full.size(), 2709u);  // Esc in the view: the preparation only

  StartMachine();
  WriteFile("TEXT.TXT", NumberedText(3));
  Bytes taken;
  platform::BindPrinterPort(
      0, std::make_unique<FaultySink>(taken, faults,
                                      FaultPlan{.outage_after = 1000, .outage_calls = 3}));
  // The box: Esc gives up; the view opens without printing; Esc leaves it.
  ASSERT_EQ(RunProgramWith(road + "<Esc><Esc>" + kEndOfWork), 0) << ScreenText();
  EXPECT_GT(faults, 0);
  ASSERT_GE(taken.size(), 1000u);
  ASSERT_LT(taken.size(), 1010u);
  EXPECT_TRUE(std::equal(taken.begin(), taken.end(), full.begin()));
}

}  // namespace
}  // namespace faults
