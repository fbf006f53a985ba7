// Files that are awkward for the program: too short to print, a few bytes
// around the reader's block size, a file that changes or goes while it is
// open, a start directory that vanishes, a directory of thousands of
// entries and a name the host keeps in no known encoding.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "settings/print_settings.h"
#include "tests/support/faults_fixture.h"
#include "tests/support/test_printer.h"

namespace faults {
namespace {

constexpr int kLinesPerSheet = 63;  // the default

// A printer that keeps what it takes and runs a hook once, when it has
// taken `at` bytes: the test's hand between two key presses.
std::unique_ptr<TestSink> HookedSink(TestPrinter& printer, std::size_t at,
                                     std::function<void()> hook) {
  printer.hook_at = at;
  printer.hook = std::move(hook);
  return std::make_unique<TestSink>(printer);
}

// What the printer gets in the mode without printer control for these
// lines: each line (an empty one as one blank), CR LF, and a form feed
// after every sheet but the last.
Bytes RawSheets(const std::vector<std::string>& lines) {
  Bytes bytes;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0 && i % kLinesPerSheet == 0) bytes.push_back(12);
    const std::string& line = lines[i].empty() ? std::string(" ") : lines[i];
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.push_back(13);
    bytes.push_back(10);
  }
  return bytes;
}

// 66 lines of 60 characters and CR LF: 4092 bytes.
std::string Lines4092() {
  std::string text;
  for (int line = 0; line < 66; ++line) {
    std::string body = "line " + std::to_string(line + 1) + " ";
    body.resize(60, static_cast<char>('a' + line % 26));
    text += body + "\r\n";
  }
  return text;
}
std::vector<std::string> Lines4092Read() {
  std::vector<std::string> lines;
  const std::string text = Lines4092();
  for (std::size_t at = 0; at < text.size(); at += 62) lines.push_back(text.substr(at, 60));
  return lines;
}
std::vector<std::string> Then(std::vector<std::string> lines, std::vector<std::string> more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

struct SizeCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;  // empty: refused
};

std::ostream& operator<<(std::ostream& out, const SizeCase& c) {
  return out << c.name;
}

class FileSizeTest : public WholeProgramTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FileSizeTest, RawPrintGivesExactlyTheLines) {
  const SizeCase& c = GetParam();
  WriteFile("TEXT.TXT", c.text);
  ASSERT_EQ(c.text.size(), std::string_view(c.name).size() > 0 ? c.text.size() : 0);
  const std::string choose = std::string(kChooseFirstFile) + kFontNoneAndPrint;
  if (c.lines.empty()) {
    // Refused without a word: the main menu again, nothing printed.
    ASSERT_EQ(RunProgramWith(choose + kEndOfWork), 0) << ScreenText();
    EXPECT_TRUE(scripted::PrinterBytes(0).empty());
    return;
  }
  ASSERT_EQ(RunProgramWith(choose + kPrintToEnd + kEndOfWork), 0) << ScreenText();
  EXPECT_EQ(PrintSettings.Font, 1);
  EXPECT_EQ(scripted::PrinterBytes(0), RawSheets(c.lines));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FileSizeTest,
    ::testing::Values(
        SizeCase{"Empty", "", {}},
        // A text of one character opens and prints it.
        SizeCase{"OneByte", "x", {"x"}}, SizeCase{"OneLineEnd", "\n", {"", ""}},
        SizeCase{"TwoBytes", "ab", {"ab"}}, SizeCase{"TwoBytesLineEnd", "\r\n", {"", ""}},
        SizeCase{"Bytes4095", Lines4092() + "abc", Then(Lines4092Read(), {"abc"})},
        SizeCase{"Bytes4096EndingWithCrLf", Lines4092() + "ab\r\n",
                 Then(Lines4092Read(), {"ab", ""})},
        // Without a line end at the end of a block, the text
        // ends with its last line: no blank line after it.
        SizeCase{"Bytes4096WithoutLineEnd", Lines4092() + "abcd", Then(Lines4092Read(), {"abcd"})},
        SizeCase{"Bytes8192WithoutLineEnd", Lines4092() + std::string(4100, 'q'),
                 // six reads of 600 bytes, then the last 500
                 Then(Lines4092Read(), std::vector<std::string>(7, std::string(255, 'q')))},
        SizeCase{"Bytes4097", Lines4092() + "abc\r\n", Then(Lines4092Read(), {"abc", ""})}),
    [](const auto& test_info) { return std::string(test_info.param.name); });

std::vector<std::string> NumberedLines(int count) {
  std::vector<std::string> lines;
  for (int line = 1; line <= count; ++line) lines.push_back("line " + std::to_string(line));
  return lines;
}
std::string CrLfText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The file is removed while the program prints its first sheet: the open
// file stays readable to the end, as on any POSIX host, and prints whole.
TEST_F(WholeProgramTest, FileRemovedWhileOpenPrintsWhole) {
  const std::vector<std::string> lines = NumberedLines(300);
  WriteFile("TEXT.TXT", CrLfText(lines));
  TestPrinter printer;
  Bytes& taken = printer.received;
  const std::filesystem::path file = drive_c_ / "TEXT.TXT";
  platform::BindPrinterPort(0, HookedSink(printer, 1, [file] { std::filesystem::remove(file); }));
  const std::string keys = std::string(kChooseFirstFile) + kFontNoneAndPrint + kPrintToEnd;
  ASSERT_EQ(RunProgramWith(keys + kEndOfWork), 0) << ScreenText();
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_EQ(taken, RawSheets(Then(lines, {""})));
}

// The file is cut short while its first sheet prints: the text ends where
// the file's bytes now end, after what had been read before (the machine
// reads files ahead in pieces of 64 KiB), and no line is printed twice or
// with bytes that were never in the file.
TEST_F(WholeProgramTest, FileCutShortWhileOpenEndsWhereItsBytesEnd) {
  const std::vector<std::string> lines = NumberedLines(20000);  // 208,894 bytes
  const std::string text = CrLfText(lines);
  WriteFile("TEXT.TXT", text);
  TestPrinter printer;
  Bytes& taken = printer.received;
  const std::string file = (drive_c_ / "TEXT.TXT").string();
  const std::size_t kept_bytes = 9000;
  platform::BindPrinterPort(
      0, HookedSink(printer, 1, [file] { ASSERT_EQ(::truncate(file.c_str(), kept_bytes), 0); }));
  const std::string keys = std::string(kChooseFirstFile) + kFontNoneAndPrint + kPrintToEnd;
  ASSERT_EQ(RunProgramWith(keys + kEndOfWork), 0) << ScreenText();

  // Without the sheet breaks, the printed text is the text up to a point at
  // or after the cut, in whole lines but maybe the last.
  std::string printed;
  for (std::size_t i = 0; i < taken.size(); ++i) {
    if (taken[i] != 12) printed.push_back(static_cast<char>(taken[i]));
  }
  EXPECT_EQ(std::filesystem::file_size(file), kept_bytes);
  ASSERT_GE(printed.size(), kept_bytes);
  ASSERT_LT(printed.size(), text.size() / 2);
  const std::size_t last_line = printed.rfind("\r\n", printed.size() - 3);
  ASSERT_NE(last_line, std::string::npos);
  EXPECT_EQ(printed.substr(0, last_line), text.substr(0, last_line));
}

// The directory the program was started in vanishes; the end of work cannot
// go back to it: a run-time error with the DOS error number, path not found.
TEST_F(WholeProgramTest, StartDirectoryGoneEndsWithRunTimeError) {
  std::filesystem::create_directories(drive_c_ / "start");
  std::ofstream(drive_c_ / "start" / "TEXT.TXT", std::ios::binary) << "a line\r\n";
  ASSERT_TRUE(platform::EnterHostDirectory((drive_c_ / "start").string()));
  TestPrinter printer;
  Bytes& taken = printer.received;
  const std::filesystem::path start = drive_c_ / "start";
  platform::BindPrinterPort(
      0, HookedSink(printer, 1, [start] { std::filesystem::remove_all(start); }));
  // Past "..", the file.
  const std::string keys = std::string("<Enter><Down><Enter>") + kFontNoneAndPrint + kPrintToEnd;
  EXPECT_EQ(RunProgramWith(keys + kEndOfWork), 3) << ScreenText();
  EXPECT_TRUE(platform::LastExitWasRunTimeError());
  EXPECT_EQ(taken, RawSheets({"a line", ""}));
}

// 5000 entries: the list keeps the ones that sort first and says so; the
// first of them is chosen and printed.
TEST_F(WholeProgramTest, DirectoryOfFiveThousandEntries) {
  for (int i = 0; i < 5000; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%04d.txt", 4999 - i);
    std::ofstream(drive_c_ / name, std::ios::binary) << "text of " << name << "\r\n";
  }
  const std::string keys = std::string(kChooseFirstFile) + kFontNoneAndPrint + kPrintToEnd;
  ASSERT_EQ(RunProgramWith(keys + kEndOfWork), 0) << ScreenText();
  EXPECT_EQ(scripted::PrinterBytes(0), RawSheets({"text of f0000.txt", ""}));
}

TEST_F(WholeProgramTest, DirectoryOfFiveThousandEntriesSaysHowManyItShows) {
  for (int i = 0; i < 5000; ++i) {
    std::ofstream(drive_c_ / ("f" + std::to_string(10000 + i) + ".txt"), std::ios::binary)
        << "x\r\n";
  }
  EXPECT_EQ(RunProgramWith("<Enter>"), scripted::kScriptExhausted);
  EXPECT_NE(scripted::ScreenRow(1).find(" из 5000)"), std::string::npos) << ScreenText();
  EXPECT_NE(scripted::ScreenRow(2).find("f10000.txt"), std::string::npos) << ScreenText();
}

// A host name that is not UTF-8 is listed (shown somehow) and, when chosen,
// opens the very file it came from.
TEST_F(WholeProgramTest, NameThatIsNotUtf8IsChosenAndPrinted) {
  std::filesystem::create_directories(drive_c_ / "d");
  const std::string bad_name = "\xFF\xFE-\xC3(.txt";  // invalid UTF-8 sequences
  std::ofstream((drive_c_ / "d").string() + "/" + bad_name, std::ios::binary)
      << "from the odd name\r\n";
  // Into "d"; past ".."; the file.
  const std::string keys =
      std::string("<Enter><Enter><Down><Enter>") + kFontNoneAndPrint + kPrintToEnd;
  ASSERT_EQ(RunProgramWith(keys + kEndOfWork), 0) << ScreenText();
  EXPECT_EQ(scripted::PrinterBytes(0), RawSheets({"from the odd name", ""}));
}

// Names with blanks, parentheses and shell syntax are names like any other:
// listed whole and, when chosen, opened and printed; nothing of them is run.
TEST_F(WholeProgramTest, NamesWithBlanksAndParenthesesAreListedAndChosen) {
  const std::vector<std::string> names = {"$(touch X).txt", "a b (copy).txt", "x; y.txt"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    StartMachine();
    for (const std::string& name : names) {
      std::ofstream(drive_c_ / name, std::ios::binary) << "text of " << name << "\r\n";
    }
    std::string keys = "<Enter>";
    for (std::size_t down = 0; down < i; ++down) keys += "<Down>";
    keys += std::string("<Enter>") + kFontNoneAndPrint + kPrintToEnd;
    ASSERT_EQ(RunProgramWith(keys + kEndOfWork), 0) << ScreenText();
    EXPECT_EQ(scripted::PrinterBytes(0), RawSheets({"text of " + names[i], ""}));
    EXPECT_FALSE(std::filesystem::exists(drive_c_ / "X"));
  }
  // The listing shows each name in its cell (a long one cut with "~").
  StartMachine();
  for (const std::string& name : names) std::ofstream(drive_c_ / name) << "x\r\n";
  EXPECT_EQ(RunProgramWith("<Enter>"), scripted::kScriptExhausted);
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_NE(scripted::ScreenRow(2 + static_cast<int>(i)).find("│ " + names[i].substr(0, 11)),
              std::string::npos)
        << ScreenText();
  }
}

// A text in another encoding whose conversion finds no room in the
// temporary folder (the file-size limit stands in for a full disk): the box
// says so, not that the file was not found.
TEST_F(WholeProgramTest, AConversionWithoutRoomSaysTheTemporaryFolderIsFull) {
  std::string text;
  while (text.size() < 64 * 1024) text += "Строка текста в UTF-8, которую надо перекодировать\n";
  WriteFile("TEXT.TXT", text);
  rlimit before{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit limit = before;
  limit.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  const int code = RunProgramWith(std::string(kChooseFirstFile) + kFontNoneAndPrint);
  ::setrlimit(RLIMIT_FSIZE, &before);
  EXPECT_EQ(code, scripted::kScriptExhausted);
  const std::string screen = ScreenText();
  EXPECT_NE(screen.find("║   нет места во временной папке для TEXT.TXT    ║"), std::string::npos)
      << screen;
  EXPECT_EQ(screen.find("не найден"), std::string::npos) << screen;
}

}  // namespace
}  // namespace faults
