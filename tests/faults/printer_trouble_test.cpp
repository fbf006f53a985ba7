// A printer port that fails under the whole program, as opposed to a slow
// one: the not-ready box says which port and why on the row under it, shows
// right after the sheet whose printing met the failure, any key retries the
// bytes the port kept, Esc gives up with the bytes kept. What the printer got
// plus what was kept is what a run without the fault sends.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/machine.h"
#include "platform/printer.h"
#include "tests/support/faults_fixture.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/test_printer.h"
#include "vprinter/virtual_sink.h"

namespace faults {
namespace {

namespace fs = std::filesystem;

// From "Выбор файла" to the page view of the only file, printed raw.
const std::string kOpenRaw = std::string(kChooseFirstFile) + kFontNoneAndPrint;
// The page view prints the sheet shown (F10); nobody types meanwhile.
constexpr const char* kPrintSheet = "<F10><Idle>";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string AsText(const Bytes& bytes) {
  return {bytes.begin(), bytes.end()};
}

// Row 15 under the box, columns 21 to 58, as UTF-8.
std::string ReasonRow() {
  std::string text;
  for (int column = 21; column < 21 + 38; ++column)
    platform::AppendUtf8(text, platform::Cp866ToUnicode(scripted::CharAt(column, 15)));
  return text;
}

// The reason centred in the 38 cells of the box.
std::string Centred(const std::string& utf8) {
  std::size_t characters = 0;
  for (const char byte : utf8) characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
  const std::size_t left = (38 - characters) / 2;
  return std::string(left, ' ') + utf8 + std::string(38 - characters - left, ' ');
}

// A printer that takes `take` bytes and then fails, as an unplugged one does;
// `failures` retries fail again before it takes the rest (none: it never
// fails).
TestPrinter& Unplugged(TestPrinter& printer, std::size_t take, int failures) {
  printer.target = "/dev/usb/lp0";
  if (failures > 0) {
    printer.fail_after = take;
    printer.failing_retries = failures - 1;
  }
  return printer;
}

class PrinterTroubleTest : public WholeProgramTest {
 protected:
  void SetUp() override {
    WholeProgramTest::SetUp();
    data_ = fs::path(drive_c_).parent_path() / (fs::path(drive_c_).filename().string() + "-data");
    data_home_.emplace("XDG_DATA_HOME", data_.string());
  }
  void TearDown() override {
    data_home_.reset();
    fs::remove_all(data_);
  }
  void Bind(const std::string& spec) {
    std::string error;
    auto sink = platform::MakeSink(spec, 0, error);
    ASSERT_TRUE(sink) << error;
    platform::BindPrinterPort(0, std::move(sink));
  }
  std::string Kept() const { return ReadAll(data_ / "verstak" / "LPT1.undelivered.prn"); }
  std::string Summaries() const {
    std::string text;
    for (const auto& line : platform::PrinterPortSummaries()) text += line + "\n";
    return text;
  }
  // What a printer without faults gets from the same keys.
  std::string FaultFreeBytes(const std::string& text, const std::string& keys) {
    StartMachine();
    WriteFile("TEXT.TXT", text);
    EXPECT_EQ(RunProgramWith(keys), 0) << ScreenText();
    const std::string bytes = AsText(scripted::PrinterBytes(0));
    StartMachine();
    WriteFile("TEXT.TXT", text);
    return bytes;
  }

  fs::path data_;
  std::optional<ScopedEnvironment> data_home_;
};

// A device that is not there shows at the opening's status test.
TEST_F(PrinterTroubleTest, TheBoxSaysThatTheDeviceIsMissing) {
  WriteFile("TEXT.TXT", NumberedText(3));
  Bind("device:/nonexistent/lp0");
  scripted::AddKeys(kOpenRaw);
  EXPECT_EQ(scripted::Run(RunProgram), scripted::kScriptExhausted);
  EXPECT_EQ(BoxRows(), kNotReadyBox) << ScreenText();
  EXPECT_EQ(ReasonRow(), Centred("LPT1: /nonexistent/lp0: нет устройства")) << ScreenText();
  for (const int column : {21, 40, 58})
    EXPECT_EQ(scripted::AttributeAt(column, 15), scripted::AttributeAt(column, 10)) << column;
}

// A print queue whose job failed after the job ended, while the page view
// waits for a key: the box shows at once, with the queue's own words. The
// queue is a stand-in "lp" that reads its whole job and then fails, so the
// failure is known only when the job ends (the port idle for its idle time).
TEST_F(PrinterTroubleTest, TheBoxShowsWhileTheViewWaitsWithTheQueuesWords) {
  WriteFile("TEXT.TXT", NumberedText(3));
  const fs::path bin = data_ / "bin";
  fs::create_directories(bin);
  std::ofstream(bin / "lp") << "#!/bin/sh\ncat >/dev/null\n"
                               "echo 'lp: The printer or class does not exist.' >&2\nexit 1\n";
  fs::permissions(bin / "lp", fs::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  int code = 0;
  {
    const ScopedEnvironment search_path("PATH", bin.string() + ":" + path);
    Bind("command:lp -d dotmatrix -o raw");
    // No key after the pause: the box waits for one.
    scripted::AddKeys(kOpenRaw + kPrintSheet + "<Pause 3000>");
    code = scripted::Run(RunProgram);
  }
  EXPECT_EQ(code, scripted::kScriptExhausted);
  EXPECT_EQ(BoxRows(), kNotReadyBox) << ScreenText();
  std::string row = scripted::ScreenRow(15);
  row.erase(0, row.find_first_not_of(' '));
  row.erase(row.find_last_not_of(' ') + 1);
  EXPECT_EQ(row, "LPT1: lp: The printer or class does not exist.") << ScreenText();
}

// A full disk shows right after the sheet, not at the next opening; a retry
// that meets the full disk again keeps the box, and every byte is kept.
TEST_F(PrinterTroubleTest, AFullDiskShowsAfterTheSheetAndStaysNotReady) {
  const std::string text = NumberedText(70);
  const std::string expected = FaultFreeBytes(text, kOpenRaw + kPrintSheet + "<Esc>" + kEndOfWork);
  Bind("file:/dev/full");
  scripted::AddKeys(kOpenRaw + kPrintSheet);
  EXPECT_EQ(scripted::Run(RunProgram), scripted::kScriptExhausted);
  EXPECT_EQ(BoxRows(), kNotReadyBox) << ScreenText();
  EXPECT_EQ(ReasonRow(), Centred("LPT1: /dev/full: нет места на диске")) << ScreenText();

  StartMachine();
  WriteFile("TEXT.TXT", text);
  Bind("file:/dev/full");
  scripted::AddKeys(kOpenRaw + kPrintSheet + "<Space>");  // the retry meets the full disk
  EXPECT_EQ(scripted::Run(RunProgram), scripted::kScriptExhausted);
  EXPECT_EQ(BoxRows(), kNotReadyBox) << ScreenText();
  platform::FinishPrinterPorts();
  EXPECT_EQ(Kept(), expected);
}

// A printer that fails in the middle of the sheet: the box comes right after
// it; a key retries and the printer gets exactly the bytes of a run without
// the fault. (A space in the page view does nothing, so the same keys serve
// the run without the fault.)
TEST_F(PrinterTroubleTest, AKeyInTheBoxAfterTheSheetDeliversTheKeptBytes) {
  const std::string text = NumberedText(70);  // two sheets
  const std::string keys = kOpenRaw + kPrintSheet + "<Space><Idle><Esc>" + kEndOfWork;
  const std::string expected = FaultFreeBytes(text, keys);
  ASSERT_GT(expected.size(), 1000u);

  TestPrinter printer;
  Bytes& taken = printer.received;
  platform::BindPrinterPort(0, std::make_unique<TestSink>(Unplugged(printer, 500, 1)));
  scripted::AddKeys(kOpenRaw + kPrintSheet);
  EXPECT_EQ(scripted::Run(RunProgram), scripted::kScriptExhausted);
  EXPECT_EQ(BoxRows(), kNotReadyBox) << ScreenText();
  EXPECT_EQ(ReasonRow(), Centred("LPT1: .../usb/lp0: ошибка ввода-вывода")) << ScreenText();
  EXPECT_EQ(taken.size(), 500u);

  StartMachine();
  WriteFile("TEXT.TXT", text);
  taken.clear();
  platform::BindPrinterPort(0, std::make_unique<TestSink>(Unplugged(printer, 500, 1)));
  ASSERT_EQ(RunProgramWith(keys), 0) << ScreenText();
  EXPECT_EQ(AsText(taken), expected);
  EXPECT_EQ(Kept(), "");
}

// Esc in that box gives up: the bytes stay kept, none is lost or doubled.
// (A key waiting behind the box's key would replace it, hence the pause.)
TEST_F(PrinterTroubleTest, EscInTheBoxAfterTheSheetKeepsTheBytes) {
  const std::string text = NumberedText(70);
  const std::string expected = FaultFreeBytes(text, kOpenRaw + kPrintSheet + "<Esc>" + kEndOfWork);
  TestPrinter printer;
  Bytes& taken = printer.received;
  platform::BindPrinterPort(0, std::make_unique<TestSink>(Unplugged(printer, 500, 1)));
  ASSERT_EQ(RunProgramWith(kOpenRaw + kPrintSheet + "<Esc><Idle><Esc>" + kEndOfWork), 0)
      << ScreenText();
  EXPECT_EQ(taken.size(), 500u);
  EXPECT_EQ(AsText(taken) + Kept(), expected);
}

// A queue that fails every job (command:false), printed to the end: nothing
// is reported as sent, one process ran, and every byte is kept.
TEST_F(PrinterTroubleTest, AFailingQueueKeepsTheWholeRunAndSaysItFailed) {
  const std::string text = NumberedText(3000);
  // Esc gives up in the box, or (when the failure is heard of only at the
  // end) does nothing in the main menu; either way the work ends.
  const std::string keys = kOpenRaw + kPrintToEnd + "<Esc><Idle><Esc>" + kEndOfWork;
  const std::string full = FaultFreeBytes(text, keys);
  Bind("command:false");
  ASSERT_EQ(RunProgramWith(keys), 0) << ScreenText();
  const std::string kept = Kept();
  ASSERT_GE(kept.size(), 1000u);
  EXPECT_TRUE(full.starts_with(kept)) << "kept " << kept.size() << " of " << full.size();
  EXPECT_TRUE(kept.size() == full.size() || kept.ends_with("\f")) << "a run stops after a sheet";
  EXPECT_NE(Summaries().find("LPT1: 1 job failed (last: false ended with exit status 1)\n"),
            std::string::npos)
      << Summaries();
  EXPECT_EQ(Summaries().find(" sent to "), std::string::npos) << Summaries();
}

// The virtual printer keeps two prints of one sheet apart: a pause of the
// port's idle time ends the first job, and the second prints on a fresh
// sheet into a file of its own.
TEST_F(PrinterTroubleTest, TwoPrintsOfASheetAreTwoFilesOnTheVirtualPrinter) {
  WriteFile("TEXT.TXT", NumberedText(10));
  const fs::path printout = data_ / "printout";
  platform::BindPrinterPort(0, vprinter::MakeVirtualPrinterSink(printout.string(), 0));
  ASSERT_EQ(
      RunProgramWith(kOpenRaw + kPrintSheet + "<Pause 3000>" + kPrintSheet + "<Esc>" + kEndOfWork),
      0)
      << ScreenText();
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(printout))
    if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u);
  const std::regex name("LPT1-[0-9]{8}-[0-9]{6}-00([12])-001\\.png");
  std::smatch match;
  ASSERT_TRUE(std::regex_match(names[0], match, name)) << names[0];
  EXPECT_EQ(match[1], "1");
  ASSERT_TRUE(std::regex_match(names[1], match, name)) << names[1];
  EXPECT_EQ(match[1], "2");
  EXPECT_EQ(ReadAll(printout / names[0]), ReadAll(printout / names[1]))
      << "each print on a fresh sheet, at its top";
  EXPECT_NE(Summaries().find("LPT1: job 1: " + names[0] + "\n"), std::string::npos) << Summaries();
  EXPECT_NE(Summaries().find("LPT1: job 2: " + names[1] + "\n"), std::string::npos) << Summaries();
}

}  // namespace
}  // namespace faults
