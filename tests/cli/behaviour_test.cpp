// verstak-print as a script sees it: bad options, unreadable files, several
// files, standard input, sheet ranges and the preview.
#include <gtest/gtest.h>
#include <poppler-document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/startup.h"
#include "platform/cp866.h"
#include "platform/machine.h"
#include "platform/scripted.h"
#include "run_command.h"
#include "settings/print_settings.h"
#include "tests/support/grey_image.h"

namespace {

namespace fs = std::filesystem;
using cli_test::CommandResult;
using cli_test::RunCommand;

class BehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = fs::temp_directory_path() /
            ("verstak-print-test-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home_);
    fs::create_directories(home_);
  }
  void TearDown() override { fs::remove_all(home_); }

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path path = home_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Every run names all the settings, so that a saved settings file of the
  // build's folder changes nothing.
  CommandResult Print(const std::vector<std::string>& arguments, const std::string& input = "") {
    std::vector<std::string> all = {"--font",    "fast",    "--size",     "10", "--single",
                                    "--lines",   "10",      "--margin",   "0",  "--no-numbers",
                                    "--printer", "graphic", "--interval", "1.4"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return PrintAsGiven(all, input);
  }
  // Only the arguments given: the rest as saved (nothing is saved here).
  CommandResult PrintAsGiven(const std::vector<std::string>& arguments,
                             const std::string& input = "") {
    std::vector<std::string> all = {VERSTAK_PRINT};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return RunCommand(all,
                      {"HOME=" + home_.string(), "XDG_CONFIG_HOME=" + (home_ / "config").string(),
                       "XDG_DATA_HOME=" + (home_ / "data").string()},
                      input);
  }

  fs::path home_;
};

std::string Lines(int count, const std::string& word = "line") {
  std::string text;
  for (int i = 1; i <= count; ++i) text += word + " " + std::to_string(i) + "\r\n";
  return text;
}

struct BadOption {
  std::vector<std::string> arguments;
  std::string message;
};

TEST_F(BehaviourTest, BadOptionsExitWithTwoNamingTheOptionAndPrintNothing) {
  const fs::path file = Write("a.txt", Lines(3));
  const std::vector<BadOption> cases = {
      {{"--lines", "4"}, "--lines: '4' is out of range (5 to 250)"},
      {{"--lines", "251"}, "--lines: '251' is out of range (5 to 250)"},
      {{"--lines=abc"}, "--lines: 'abc' is not a number (5 to 250)"},
      {{"--margin", "200"}, "--margin: '200' is out of range (0 to 199)"},
      {{"--margin", "-1"}, "--margin: '-1' is out of range (0 to 199)"},
      {{"--interval", "3.1"}, "--interval: '3.1' is out of range (1.0 to 3.0, in steps of 0.1)"},
      {{"--interval", "0.9"}, "--interval: '0.9' is out of range (1.0 to 3.0, in steps of 0.1)"},
      {{"--interval", "1.25"}, "--interval: '1.25' is out of range (1.0 to 3.0, in steps of 0.1)"},
      {{"--numbers", "0"}, "--numbers: '0' is out of range (1 to 32000)"},
      {{"--numbers", "32001"}, "--numbers: '32001' is out of range (1 to 32000)"},
      {{"--font", "gothic"},
       "--font: 'gothic' is not one of none, fast, beautiful, typewriter or handwritten"},
      {{"--size", "11"}, "--size: '11' is not one of 10, 12, 17 or 5"},
      {{"--printer", "laser"}, "--printer: 'laser' is not one of epson or graphic"},
      {{"--encoding", "latin-1"},
       "--encoding: 'latin-1' is not one of auto, cp866, utf-8, windows-1251 or koi8-r"},
      {{"--sheets", "3-2"},
       "--sheets: '3-2' is not a list of sheets like 1-3,7,10- (A-B, A- or A, from 1 to "
       "2000000000, A <= B)"},
      {{"--sheets", "1,0-"},
       "--sheets: '1,0-' is not a list of sheets like 1-3,7,10- (A-B, A- or A, from 1 to "
       "2000000000, A <= B)"},
      {{"--sheets", "1-3,"},
       "--sheets: '1-3,' is not a list of sheets like 1-3,7,10- (A-B, A- or A, from 1 to "
       "2000000000, A <= B)"},
      {{"--port", "LPT4"}, "--port: 'LPT4' is not one of LPT1, LPT2 or LPT3"},
      {{"--control-char", "ab"},
       "--control-char: 'ab' is not one character of code page 866 (a blank turns commands off)"},
      {{"--frobnicate"}, "unknown option --frobnicate (see --help)"},
      {{"-x"}, "unknown option -x (see --help)"},
      {{"--font"}, "--font needs a value: none, fast, beautiful, typewriter or handwritten"},
      {{"--lines"}, "--lines needs a value: 5 to 250"},
      {{"-o", "x.prn", "--preview", "dir"},
       "--preview: only one of -o, --port and --preview may be given"},
      // A preview folder that cannot be made, or a file in its place.
      {{"--preview", "/proc/verstak"},
       "--preview /proc/verstak: the folder cannot be made: No such file or directory"},
      {{"--preview", file.string()}, "--preview " + file.string() + ": is not a folder"},
  };
  for (const BadOption& c : cases) {
    std::vector<std::string> arguments = {file.string()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CommandResult result = Print(arguments);
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_EQ(result.standard_error, "verstak-print: " + c.message + "\n");
    EXPECT_TRUE(result.standard_output.empty()) << c.message;
  }
  EXPECT_FALSE(fs::exists(home_ / "x.prn"));
}

std::string FileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// -o FILE is created, or emptied, only when a byte is printed: a run that
// stops on a check, or prints nothing, leaves it as it was; an output that is
// one of the inputs, or a preview the virtual printer could never write, is
// refused before anything is touched.
TEST_F(BehaviourTest, AnOutputFileIsTouchedOnlyByARunThatPrints) {
  const fs::path text = Write("in.txt", Lines(3));
  const fs::path output = Write("out.prn", "what was there before");
  fs::create_hard_link(text, home_ / "link.txt");
  fs::create_directories(home_ / "config" / "verstak");
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* machine_ini;  // nullptr: none
    int status;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a configuration error",
       {"-o", output.string(), text.string()},
       "[printers]\nLPT9 = file:/tmp/x\n",
       2,
       ""},
      {"an input that cannot be read",
       {"-o", output.string(), (home_ / "missing.txt").string()},
       nullptr,
       1,
       (home_ / "missing.txt").string() + ": No such file or directory"},
      {"an empty input", {"-o", output.string(), Write("empty.txt", "").string()}, nullptr, 0, ""},
      {"the output is the input",
       {"-o", text.string(), text.string()},
       nullptr,
       2,
       text.string() + " is the input " + text.string() + ", which printing into it would destroy"},
      {"a preview into a file that is no folder",
       {"--preview", output.string(), text.string()},
       nullptr,
       2,
       "--preview " + output.string() + ": is not a folder"},
      {"a preview into a folder below a file",
       {"--preview", (output / "sheets").string(), text.string()},
       nullptr,
       2,
       "--preview " + (output / "sheets").string() + ": " + output.string() + " is not a folder"},
      {"a preview into a PDF in no folder",
       {"--preview", (home_ / "missing" / "job.pdf").string(), text.string()},
       nullptr,
       2,
       "--preview " + (home_ / "missing" / "job.pdf").string() + ": No such file or directory"},
      {"the output is a hard link of the input",
       {"-o", (home_ / "link.txt").string(), output.string(), text.string()},
       nullptr,
       2,
       (home_ / "link.txt").string() + " is the input " + text.string() +
           ", which printing into it would destroy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path ini = home_ / "config" / "verstak" / "machine.ini";
    fs::remove(ini);
    if (c.machine_ini != nullptr) std::ofstream(ini) << c.machine_ini;
    const CommandResult result = Print(c.arguments);
    EXPECT_EQ(result.status, c.status) << result.standard_error;
    if (!c.message.empty()) {
      EXPECT_EQ(result.standard_error, "verstak-print: " + c.message + "\n");
    }
    EXPECT_EQ(FileText(output), "what was there before");
    EXPECT_EQ(FileText(text), Lines(3));
  }
  // A relative preview folder that is not there yet is made in the current folder.
  const fs::path before = fs::current_path();
  fs::current_path(home_);
  const CommandResult relative = Print({"--preview", "sheets/new", text.string()});
  fs::current_path(before);
  EXPECT_EQ(relative.status, 0) << relative.standard_error;
  EXPECT_TRUE(fs::is_directory(home_ / "sheets" / "new"));

  fs::remove(home_ / "config" / "verstak" / "machine.ini");
  const CommandResult printed = Print({"-o", output.string(), text.string()});
  EXPECT_EQ(printed.status, 0) << printed.standard_error;
  EXPECT_EQ(FileText(output), Print({text.string()}).standard_output);
}

TEST_F(BehaviourTest, UnreadableFileIsNamedAndTheOthersArePrinted) {
  const fs::path a = Write("a.txt", Lines(3, "alpha"));
  const fs::path b = Write("b.txt", Lines(3, "beta"));
  const CommandResult a_only = Print({a.string()});
  const CommandResult b_only = Print({b.string()});
  ASSERT_EQ(a_only.status, 0) << a_only.standard_error;
  ASSERT_EQ(b_only.status, 0);

  const fs::path missing = home_ / "missing.txt";
  const CommandResult result = Print({a.string(), missing.string(), home_.string(), b.string()});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.standard_error, "verstak-print: " + missing.string() +
                                       ": No such file or directory\nverstak-print: " +
                                       home_.string() + ": is a folder\n");
  // Between two files a form feed: each starts on a new sheet.
  EXPECT_EQ(result.standard_output, a_only.standard_output + "\f" + b_only.standard_output);
}

TEST_F(BehaviourTest, StandardInputGivesTheBytesOfTheSameFile) {
  // More than the stream keeps for a seek back, with lines that reach over
  // the reader's records.
  std::string text;
  for (int i = 0; i < 6000; ++i)
    text += std::string(static_cast<std::size_t>(i % 300), 'x') + "\r\n";
  const fs::path file = Write("big.txt", text);
  const CommandResult from_file = Print({file.string()});
  ASSERT_EQ(from_file.status, 0) << from_file.standard_error;
  const CommandResult from_pipe = Print({"-"}, text);
  EXPECT_EQ(from_pipe.status, 0) << from_pipe.standard_error;
  EXPECT_TRUE(from_pipe.standard_output == from_file.standard_output)
      << from_pipe.standard_output.size() << " against " << from_file.standard_output.size();
  const CommandResult no_file = Print({}, text);
  EXPECT_TRUE(no_file.standard_output == from_file.standard_output);
}

TEST_F(BehaviourTest, SheetRangesPrintTheSheetsAskedFor) {
  // Five sheets of ten lines, the last of five.
  const fs::path file = Write("five.txt", Lines(45));
  const std::string all = Print({file.string()}).standard_output;
  const std::string from_3 = Print({"--sheets", "3-", file.string()}).standard_output;
  const std::string only_3 = Print({"--sheets", "3", file.string()}).standard_output;
  const std::string first_two = Print({"--sheets", "1-2", file.string()}).standard_output;
  ASSERT_FALSE(from_3.empty());
  // The graphic printer gets no preparation: the sheets from 3 on are the
  // end of the whole stream, sheets 1 and 2 its start.
  EXPECT_TRUE(all.ends_with(from_3));
  EXPECT_LT(from_3.size(), all.size());
  EXPECT_TRUE(all.starts_with(first_two));
  EXPECT_TRUE(from_3.starts_with(only_3));
  EXPECT_EQ(only_3.back(), '\f');  // stopped after the sheet, as F2 stopped there
  EXPECT_LT(only_3.size(), from_3.size());

  // Lists as lp -P takes them, and ranges past the last sheet: what is there
  // is printed and the rest named; nothing of a range printed fails the run.
  const std::string only_4 = Print({"--sheets", "4", file.string()}).standard_output;
  const std::string from_4 = Print({"--sheets", "4-", file.string()}).standard_output;
  const std::string prefix = "verstak-print: " + file.string() + ": has 5 sheets: ";
  struct Case {
    std::string sheets;
    std::string output;
    int status;
    std::string complaint;  // after the prefix; "" for none
  } const cases[] = {
      {"1-2,4", first_two + only_4, 0, ""},
      {"4,1-2", first_two + only_4, 0, ""},
      {"1,2,3-", all, 0, ""},
      {"1-2,2-3,3", first_two + only_3, 0, ""},
      {"4-8", from_4, 0, "sheets 6-8 are not there"},
      {"9", "", 1, "sheet 9 is not there"},
      {"9-", "", 1, "sheets 9- are not there"},
      {"3,7,10-", only_3, 1, "sheets 7 and 10- are not there"},
      {"4-6,8", from_4, 1, "sheets 6 and 8 are not there"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheets);
    for (const bool piped : {false, true}) {
      const CommandResult result = piped ? Print({"--sheets", c.sheets, "-"}, Lines(45))
                                         : Print({"--sheets", c.sheets, file.string()});
      EXPECT_TRUE(result.standard_output == c.output) << piped;
      EXPECT_EQ(result.status, c.status) << piped;
      std::string complaint = c.complaint.empty() ? "" : prefix + c.complaint + "\n";
      if (piped && !complaint.empty())
        complaint.replace(15, file.string().size(), "standard input");
      EXPECT_EQ(result.standard_error, complaint) << piped;
    }
  }
}

TEST_F(BehaviourTest, PreviewWritesTheSheetsOfTheVirtualPrinter) {
  const fs::path file = Write("three.txt", Lines(25));
  const std::string stream = Print({file.string()}).standard_output;
  const fs::path preview = home_ / "preview";
  const CommandResult result = Print({"--preview", preview.string(), file.string()});
  ASSERT_EQ(result.status, 0) << result.standard_error;
  EXPECT_TRUE(result.standard_output.empty());
  int sheets = 0;
  for (const auto& entry : fs::directory_iterator(preview))
    sheets += entry.path().extension() == ".png";
  EXPECT_EQ(sheets, 3);
  std::vector<fs::path> streams;
  for (const auto& entry : fs::directory_iterator(preview))
    if (entry.path().extension() == ".prn") streams.push_back(entry.path());
  ASSERT_EQ(streams.size(), 1u) << "one job, one stream file";
  EXPECT_TRUE(FileText(streams[0]) == stream);
}

TEST_F(BehaviourTest, PreviewIntoAPdfWritesOnePageASheetAndNeverOverAnInput) {
  const fs::path file = Write("three.txt", Lines(25));
  const fs::path pdf = home_ / "three.PDF";
  const CommandResult result = Print({"--preview", pdf.string(), file.string()});
  ASSERT_EQ(result.status, 0) << result.standard_error;
  EXPECT_NE(result.standard_error.find("LPT1: 3 sheets printed in " + pdf.string()),
            std::string::npos)
      << result.standard_error;
  std::unique_ptr<poppler::document> document(poppler::document::load_from_file(pdf.string()));
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(document->pages(), 3);
  EXPECT_FALSE(fs::exists(home_ / "three.PDF" / "LPT1.prn")) << "no folder, no stream file";

  const fs::path text_named_pdf = Write("notes.pdf", Lines(3));
  const CommandResult refused =
      Print({"--preview", text_named_pdf.string(), text_named_pdf.string()});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.standard_error, "verstak-print: " + text_named_pdf.string() + " is the input " +
                                        text_named_pdf.string() +
                                        ", which printing into it would destroy\n");
  std::ifstream kept(text_named_pdf, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), Lines(3));

  // Regression: a PDF that could not take its name was reported, and the
  // run ended with status 0 all the same. A folder in its place is now
  // refused before anything is printed.
  fs::create_directories(home_ / "folder.pdf");
  const CommandResult lost = Print({"--preview", (home_ / "folder.pdf").string(), file.string()});
  EXPECT_EQ(lost.status, 2);
  EXPECT_NE(lost.standard_error.find("folder.pdf: is a folder"), std::string::npos)
      << lost.standard_error;
}

// Lines too wide for the 8-inch line are counted, each once, by their line in
// the file, whichever sheets are printed and wherever the bytes go; the
// status stays 0. The blank that opens every composed line is counted:
// 79, 94, 135 and 39 characters fit at 10, 12, 17 and 5 per inch.
TEST_F(BehaviourTest, LinesWiderThanThePrintLineAreReported) {
  std::string text;
  for (const auto& [command, fit] :
       std::vector<std::pair<std::string, int>>{{"10", 79}, {"12", 94}, {"17", 135}, {"05", 39}}) {
    text += "\\" + command + "\r\n" + std::string(static_cast<std::size_t>(fit), 'a') + "\r\n" +
            std::string(static_cast<std::size_t>(fit) + 1, 'b') + "\r\n";
  }
  const fs::path file = Write("t.txt", text);  // wide lines 3, 6, 9 and 12
  const std::string wider = "verstak-print: " + file.string() + ": ";
  const std::string hint = "; --wrap prints them whole\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string report;
  };
  const Case cases[] = {
      {{file.string()}, "4 lines wider than the 8-inch line, their ends are lost (first: line 3)"},
      // Sheet 2 of 5 lines: lines 6 to 10 from the menu's size, 10 per inch.
      {{"--lines", "5", "--sheets", "2", file.string()},
       "2 lines wider than the 8-inch line, their ends are lost (first: line 6)"},
      // On the text path a line's blank is in the pitch of the line before:
      // only lines 3 and 12 run over; the second copy counts no line again.
      {{"--printer", "epson", "-o", (home_ / "out.prn").string(), file.string(), file.string()},
       "2 lines wider than the 8-inch line, their ends are lost (first: line 3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    // The commands asked for: no notice of them.
    std::vector<std::string> arguments = {"--control-char", "\\"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const CommandResult result = Print(arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.standard_error, wider + c.report + hint);
  }
  const fs::path fits = Write("fits.txt", std::string(79, 'a') + "\r\n");
  EXPECT_EQ(Print({fits.string()}).standard_error, "");
}

// The README's example: the saved 63 lines a sheet run over the fold of a
// 12-inch sheet in the typewriter font, so the menu's advice is printed and
// said; lines given on the command line are printed as given.
TEST_F(BehaviourTest, LinesThatRunOverTheFoldBecomeTheMenusAdvice) {
  const std::string text = Lines(130);
  const fs::path advised = home_ / "advised";
  const CommandResult result =
      PrintAsGiven({"--font", "typewriter", "--preview", advised.string(), "-"}, text);
  ASSERT_EQ(result.status, 0) << result.standard_error;
  EXPECT_TRUE(result.standard_error.starts_with(
      "verstak-print: 63 lines run over a 12-inch sheet in the typewriter font at interval 1.4: "
      "printing 43 a sheet, as the menu advises (--lines sets the number)\n"))
      << result.standard_error;
  EXPECT_NE(result.standard_error.find("4 sheets,"), std::string::npos) << result.standard_error;
  EXPECT_EQ(result.standard_error.find("ran over"), std::string::npos) << result.standard_error;

  const fs::path given = home_ / "given";
  const CommandResult as_given = PrintAsGiven(
      {"--font", "typewriter", "--lines", "63", "--preview", given.string(), "-"}, text);
  ASSERT_EQ(as_given.status, 0) << as_given.standard_error;
  EXPECT_EQ(as_given.standard_error.find("menu advises"), std::string::npos);
  EXPECT_NE(as_given.standard_error.find("sheets 1, 3 ran over their 12 inches"), std::string::npos)
      << as_given.standard_error;
}

// The characters of each line of an Epson FX stream's text path, in order:
// what follows the select of the downloaded set (and the pitch command) up to
// the line spacing that ends the line.
std::vector<std::string> TextPathLines(const std::string& stream) {
  const std::string select = std::string(
      "\x1b%\x01\x00 \x1b"
      "6",
      7);
  std::vector<std::string> lines;
  for (std::size_t at = stream.find(select); at != std::string::npos;
       at = stream.find(select, at)) {
    at += select.size();
    if (stream.compare(at, 2, "\x1b!") == 0) at += 3;
    const std::size_t end = stream.find(
        "\x1b"
        "3",
        at);
    lines.push_back(stream.substr(at, end - at));
    at = end;
  }
  return lines;
}

// --wrap: a line of 1,500 characters is printed whole, on as many lines of the
// sheets as it needs (counted among their lines), broken after the last blank
// that fits, else at the edge; none runs over the print line.
TEST_F(BehaviourTest, WrapPrintsALongLineWhole) {
  std::string words;
  for (int i = 0; words.size() < 1500; ++i) words += std::string(1 + i % 11, 'a' + i % 26) + " ";
  words.resize(1500);
  std::string glued;
  for (int i = 0; i < 1500; ++i) glued += static_cast<char>('0' + i % 43);
  const fs::path file = Write("long.txt", "first\n" + words + "\n" + glued + "\nlast\n");
  const std::vector<std::string> epson = {"--printer", "epson", "--wrap", file.string()};

  const CommandResult printed = Print(epson);
  ASSERT_EQ(printed.status, 0) << printed.standard_error;
  EXPECT_EQ(printed.standard_error, "");
  std::vector<std::string> lines = TextPathLines(printed.standard_output);
  // Ten lines a sheet: the continuation lines fill sheets of their own.
  const std::size_t sheets = (lines.size() + 9) / 10;
  if (lines.back() == " ") lines.pop_back();  // the empty record after the last line end
  ASSERT_GT(lines.size(), 40u);
  EXPECT_EQ(lines.front(), "first");
  EXPECT_EQ(lines.back(), "last");
  std::string words_printed;
  std::string glued_printed;
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 79u) << i;
    if (glued_printed.empty() && words_printed.size() + 1 < words.size()) {
      // Broken after a blank that fits, so the next word did not fit.
      words_printed += (words_printed.empty() ? "" : " ") + lines[i];
      if (words_printed.size() + 1 < words.size()) {
        const std::size_t next_word = words.find(' ', words_printed.size() + 1);
        EXPECT_GT(lines[i].size() + 1 + (next_word - words_printed.size() - 1), 79u) << i;
      }
    } else {
      glued_printed += lines[i];
    }
  }
  EXPECT_EQ(words_printed, words.substr(0, words.find_last_not_of(' ') + 1));
  EXPECT_EQ(glued_printed, glued);

  // With a margin every continuation starts at the same margin.
  const fs::path glued_only = Write("glued.txt", glued + "\n");
  std::string with_margin;
  for (const std::string& line :
       TextPathLines(Print({"--printer", "epson", "--wrap", "--margin", "10", glued_only.string()})
                         .standard_output)) {
    EXPECT_LE(line.size(), 79u);
    EXPECT_EQ(line.substr(0, 10), std::string(10, ' '));
    if (line != std::string(11, ' ')) with_margin += line.substr(10);  // not the last blank line
  }
  EXPECT_EQ(with_margin, glued);

  // On the virtual printer: no character wrapped by the printer, no column
  // beyond the print line, graphic lines too; sizes changed by commands in
  // mid-line and tabs are cut as they print.
  const std::string sizes = "\\17" + words.substr(0, 600) + "\\05\t" + glued.substr(0, 300) +
                            "\\10" + words.substr(600, 300) + "\r\n";
  const fs::path sized = Write("sizes.txt", sizes + sizes);
  for (const char* printer : {"epson", "graphic"}) {
    SCOPED_TRACE(printer);
    const CommandResult preview = Print(
        {"--printer", printer, "--wrap", "--preview", (home_ / printer).string(), file.string()});
    ASSERT_EQ(preview.status, 0) << preview.standard_error;
    EXPECT_NE(preview.standard_error.find("(" + std::to_string(sheets) + " sheets,"),
              std::string::npos)
        << preview.standard_error;
    EXPECT_EQ(preview.standard_error.find("wrapped"), std::string::npos) << preview.standard_error;
    EXPECT_EQ(preview.standard_error.find("beyond"), std::string::npos) << preview.standard_error;
    const CommandResult mixed =
        Print({"--printer", printer, "--wrap", "--preview",
               (home_ / (std::string(printer) + "-sizes")).string(), sized.string()});
    ASSERT_EQ(mixed.status, 0) << mixed.standard_error;
    EXPECT_EQ(mixed.standard_error.find("wrapped"), std::string::npos) << mixed.standard_error;
    EXPECT_EQ(mixed.standard_error.find("beyond"), std::string::npos) << mixed.standard_error;
  }
}

// A tab is a blank too: a line of words between tabs is broken after the
// last tab that fits, never inside a word.
TEST_F(BehaviourTest, WrapBreaksAfterATab) {
  std::vector<std::string> words;
  std::string line;
  for (int i = 0; i < 40; ++i) {
    words.push_back("word" + std::to_string(10 + i));
    line += (i == 0 ? "" : "\t") + words.back();
  }
  const CommandResult printed = Print(
      {"--printer", "epson", "--wrap", "--margin", "10", Write("tabs.txt", line + "\n").string()});
  ASSERT_EQ(printed.status, 0) << printed.standard_error;
  std::vector<std::string> words_printed;
  for (const std::string& each : TextPathLines(printed.standard_output)) {
    EXPECT_LE(each.size(), 79u) << each;
    if (each.find_first_not_of(' ') != std::string::npos) {  // not the last blank line
      EXPECT_NE(each.substr(0, 11), std::string(11, ' ')) << "a continuation opens with a tab";
    }
    std::istringstream in(each);
    for (std::string word; in >> word;) words_printed.push_back(word);
  }
  EXPECT_EQ(words_printed, words);
}

// A text in another encoding prints as its code page 866 form does, from a
// file and from a pipe alike: UTF-8 recognised, the others as --encoding says.
TEST_F(BehaviourTest, TextsInOtherEncodingsPrintAsTheirCodePage866Form) {
  const std::string utf8 = "Привет, мир: hello 42\r\nЁлка и ёж\r\n";
  const std::string cp866 = platform::Utf8ToCp866(utf8);
  const std::string expected = Print({Write("cp866.txt", cp866).string()}).standard_output;
  ASSERT_FALSE(expected.empty());
  struct Form {
    std::vector<std::string> options;
    std::string text;
    const char* read_as;  // as standard error names it; nullptr: nothing to say
  };
  const std::vector<Form> forms = {
      {{}, utf8, "UTF-8"},
      {{"--encoding", "utf-8"}, "\xEF\xBB\xBF" + utf8, "UTF-8"},
      {{"--encoding", "koi8-r"},
       "\xF0\xD2\xC9\xD7\xC5\xD4, \xCD\xC9\xD2: hello 42\r\n\xB3\xCC\xCB\xC1 \xC9 \xA3\xD6\r\n",
       "KOI8-R"},
      {{"--encoding", "windows-1251"},
       "\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0: hello 42\r\n\xA8\xEB\xEA\xE0 \xE8 \xB8\xE6\r\n",
       "Windows-1251"},
      {{"--encoding", "cp866"}, cp866, nullptr},
  };
  for (const Form& form : forms) {
    std::vector<std::string> from_file = form.options;
    from_file.push_back(Write("other.txt", form.text).string());
    EXPECT_TRUE(Print(from_file).standard_output == expected) << form.text;
    std::vector<std::string> from_pipe = form.options;
    from_pipe.push_back("-");
    const CommandResult piped = Print(from_pipe, form.text);
    EXPECT_EQ(piped.status, 0) << piped.standard_error;
    EXPECT_TRUE(piped.standard_output == expected) << form.text;
    // The encoding is named also when every character had its equivalent.
    EXPECT_EQ(piped.standard_error, form.read_as == nullptr
                                        ? ""
                                        : "verstak-print: standard input was read as " +
                                              std::string(form.read_as) +
                                              "; every character had a code page 866 equivalent\n");
  }
}

// Characters code page 866 lacks are counted on standard error, with the line
// of the first, for a pipe as for a file.
TEST_F(BehaviourTest, CharactersWithoutEquivalentAreCounted) {
  const std::string text = "Буквы есть,\r\nа Ω и ∑ нет\r\n";
  const CommandResult piped = Print({"-"}, text);
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.standard_error,
            "verstak-print: standard input was read as UTF-8; 2 characters with no code page 866 "
            "equivalent became \"?\", the first on line 2\n");
  // The file is named as it was given, not by the path it was read from.
  Write("omega.txt", text);
  const std::string given = (home_ / "." / "omega.txt").string();
  EXPECT_EQ(Print({given}).standard_error,
            "verstak-print: " + given +
                " was read as UTF-8; 2 characters with no code page 866 equivalent became \"?\", "
                "the first on line 2\n");
}

// The saved settings are read from the program's folder, as the interactive
// program reads them, and each option overrides its own.
TEST_F(BehaviourTest, SavedSettingsAreReadAndOptionsOverrideThem) {
  namespace scripted = platform::scripted;
  scripted::Start("");
  const fs::path drive = scripted::MountTempDrive('C');
  platform::SetProgramPath("C:\\VERSTAK.EXE");
  ASSERT_EQ(scripted::Run([] {
              StartUp();
              PrintSettings.Font = 4;         // typewriter
              PrintSettings.FontVariant = 6;  // dense, double strike
              PrintSettings.LinesPerSheet = 20;
              SaveSettings();
            }),
            0);
  const fs::path program_folder = home_ / "bin";
  fs::create_directories(program_folder);
  const fs::path program = program_folder / "verstak-print";
  fs::copy_file(VERSTAK_PRINT, program);
  fs::copy_file(drive / "Verstak.ini", program_folder / "Verstak.ini");
  const fs::path file = Write("a.txt", Lines(30));
  const std::vector<std::string> environment = {"HOME=" + home_.string(),
                                                "XDG_CONFIG_HOME=" + (home_ / "config").string()};
  const auto run = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), program.string());
    arguments.push_back(file.string());
    const CommandResult result = RunCommand(arguments, environment);
    EXPECT_EQ(result.status, 0) << result.standard_error;
    return result.standard_output;
  };
  const std::string saved = run({});
  const std::string saved_beautiful = run({"--font", "beautiful"});
  fs::remove(program_folder / "Verstak.ini");
  EXPECT_NE(run({}), saved);  // without the file: the start-up defaults
  EXPECT_EQ(run({"--font", "typewriter", "--size", "12", "--double", "--lines", "20"}), saved);
  EXPECT_EQ(run({"--font", "beautiful", "--size", "12", "--double", "--lines", "20"}),
            saved_beautiful);
}

TEST_F(BehaviourTest, HelpDescribesEveryOption) {
  const CommandResult result = RunCommand({VERSTAK_PRINT, "--help"}, {});
  EXPECT_EQ(result.status, 0);
  for (const char* option :
       {"--font",    "--size",    "--double",     "--single",   "--interval",     "--lines",
        "--margin",  "--numbers", "--no-numbers", "--printer",  "--control-char", "--wrap",
        "--no-wrap", "--binary",  "--no-binary",  "--encoding", "--sheets",       "-o FILE",
        "--port",    "--preview", "--version"})
    EXPECT_NE(result.standard_output.find(option), std::string::npos) << option;
}

// Text printed without printer control ("не надо") is code page 866: the
// virtual printer prints its capitals А..Я (codes 128..159) as a printer
// with the PC866 character table does. A port configured as the FX leaves
// the factory takes them as control codes.
TEST_F(BehaviourTest, CyrillicCapitalsWithoutPrinterControlOnAVirtualSheet) {
  const fs::path file = Write("capitals.txt", "АБВГДЕЖЗИЙКЛМНОП\r\nРСТУФХЦЧШЩЪЫЬЭЮЯ\r\n");
  for (const bool factory : {false, true}) {
    SCOPED_TRACE(factory ? "factory-new" : "PC866 table");
    fs::create_directories(home_ / "config" / "verstak");
    std::ofstream(home_ / "config" / "verstak" / "machine.ini")
        << "[printers]\nLPT1.characters = " << (factory ? "factory" : "pc866") << "\n";
    const fs::path preview = home_ / (factory ? "factory" : "pc866");
    const CommandResult result =
        Print({"--font", "none", "--preview", preview.string(), file.string()});
    ASSERT_EQ(result.status, 0) << result.standard_error;
    fs::path sheet;
    for (const auto& entry : fs::directory_iterator(preview))
      if (entry.path().extension() == ".png") sheet = entry.path();
    const GreyImage image = ReadGreyPng(sheet);
    ASSERT_GT(image.width, 0) << sheet;
    // 240 pixels an inch: the print line begins 1/4 inch in, ten
    // characters an inch; the first line's pins reach 1/9 inch down, the
    // second line lies 1/6 inch lower.
    int inked = 0;
    for (int line = 0; line < 2; ++line) {
      for (int k = 0; k < 16; ++k) {
        const int x = 60 + 24 * k;
        const int y = 40 * line;
        inked += image.InkIn(x, x + 24, y, y + 30) > 0 ? 1 : 0;
      }
    }
    EXPECT_EQ(inked == 32, !factory) << inked << " of 32 capitals printed";
  }
}

// A file that is no text is refused with one line and exit status 1, and the
// other inputs are printed; --binary prints it.
TEST_F(BehaviourTest, AFileThatIsNoTextIsRefusedUnlessBinaryIsGiven) {
  const fs::path text = Write("a.txt", Lines(3));
  const std::string text_only = Print({text.string()}).standard_output;
  ASSERT_FALSE(text_only.empty());
  const std::string refused = ": is no text (";
  const std::string hint = " in its first 64 KiB), not printed; --binary prints it anyway\n";
  struct Case {
    const char* name;
    std::string input;  // a path, or "-" for `piped`
    std::string piped;
    std::string why;  // "" for a text that is printed
  };
  const std::vector<Case> cases = {
      {"program", "/bin/ls", "", "a NUL byte at offset "},
      {"mostly control codes",
       Write("controls.bin", std::string(3000, '\x01') + Lines(20)).string(), "",
       "mostly control codes"},
      {"a NUL byte on standard input", "-", Lines(5) + std::string(1, '\0'),
       "a NUL byte at offset 40"},
      {"a NUL byte past the first 64 KiB",
       Write("late.txt", Lines(7000) + std::string(1, '\0')).string(), "", ""},
      {"printer commands and overstrikes",
       Write("codes.txt",
             "\x1B"
             "E bold\x1B"
             "F\r\nb\bb_\bu\tx\r\n\f\x1A")
           .string(),
       "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string shown = c.input == "-" ? "standard input" : c.input;
    const CommandResult result = Print({c.input, text.string()}, c.piped);
    if (c.why.empty()) {
      EXPECT_EQ(result.status, 0) << result.standard_error;
      EXPECT_GT(result.standard_output.size(), text_only.size());
      continue;
    }
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.standard_error.starts_with("verstak-print: " + shown + refused + c.why))
        << result.standard_error;
    EXPECT_TRUE(result.standard_error.ends_with(hint)) << result.standard_error;
    EXPECT_EQ(std::count(result.standard_error.begin(), result.standard_error.end(), '\n'), 1);
    EXPECT_TRUE(result.standard_output == text_only) << "only the text is printed";

    const CommandResult binary = Print({"--binary", c.input}, c.piped);
    EXPECT_EQ(binary.status, 0) << binary.standard_error;
    EXPECT_GT(binary.standard_output.size(), text_only.size());
  }
  // Not even the preparation of an Epson FX reaches the output for it.
  const CommandResult epson = Print({"--printer", "epson", "/bin/ls"});
  EXPECT_EQ(epson.status, 1);
  EXPECT_TRUE(epson.standard_output.empty()) << epson.standard_output.size() << " bytes";
}

// A NUL byte is text to the sheet search as it is to paging: sheet 3 alone
// is the end of sheets 2 and 3.
TEST_F(BehaviourTest, SheetsAfterANulByteAreFound) {
  std::string text = Lines(25);
  text.insert(text.find("line 12"), 1, '\0');
  const fs::path file = Write("nul.txt", text);
  const CommandResult two_three = Print({"--binary", "--sheets", "2-3", file.string()});
  const CommandResult three = Print({"--binary", "--sheets", "3-3", file.string()});
  ASSERT_EQ(three.status, 0) << three.standard_error;
  EXPECT_EQ(three.standard_error, "");
  ASSERT_FALSE(three.standard_output.empty());
  EXPECT_LT(three.standard_output.size(), two_three.standard_output.size());
  EXPECT_TRUE(two_three.standard_output.ends_with(three.standard_output));
}

// The empty record after a text's last line end begins no sheet: a text of
// 63 lines at 63 lines a sheet is one sheet, without a form feed.
TEST_F(BehaviourTest, ATextEndingWithAFullSheetEndsWithIt) {
  std::string lf_text;
  for (int i = 1; i <= 63; ++i) lf_text += "line " + std::to_string(i) + "\n";
  for (const std::string& text : {lf_text, lf_text + "line 64\n"}) {
    const fs::path file = Write("full.txt", text);
    const CommandResult raw = Print({"--font", "none", "--lines", "63", file.string()});
    ASSERT_EQ(raw.status, 0) << raw.standard_error;
    const bool second_sheet = text != lf_text;
    EXPECT_EQ(std::count(raw.standard_output.begin(), raw.standard_output.end(), '\f'),
              second_sheet ? 1 : 0);
    EXPECT_TRUE(raw.standard_output.ends_with(second_sheet ? "line 64\r\n \r\n" : "line 63\r\n"));
    const CommandResult sheet2 = Print({"--lines", "63", "--sheets", "2", file.string()});
    EXPECT_EQ(sheet2.standard_output.empty(), !second_sheet);
    EXPECT_EQ(sheet2.standard_error, second_sheet ? ""
                                                  : "verstak-print: " + file.string() +
                                                        ": has 1 sheet: sheet 2 is not there\n");
  }
}

// Embedded commands follow the saved control character; when a text applied
// some, one line names the first and tells how to print the text as it is.
TEST_F(BehaviourTest, AppliedCommandsAreNamedOnce) {
  const std::string path_line = "C:\\mydocs\\keys\\print.txt";
  const std::string notice =
      ": 3 embedded commands were applied, the first \"\\m\" in line 13 (\"" + path_line +
      "\"); --control-char ' ' prints the text as it is\n";
  const fs::path file = Write("paths.txt", Lines(12) + path_line + "\r\n" + Lines(2));
  // Once for the file, however often it is printed.
  const CommandResult applied = Print({file.string(), file.string()});
  EXPECT_EQ(applied.status, 0);
  EXPECT_EQ(applied.standard_error, "verstak-print: " + file.string() + notice);
  // A control character given on the command line is no surprise.
  EXPECT_EQ(Print({"--control-char", "\\", file.string()}).standard_error, "");
  const CommandResult as_it_is = Print({"--control-char", " ", file.string()});
  EXPECT_EQ(as_it_is.standard_error, "");
  EXPECT_NE(as_it_is.standard_output, Print({file.string()}).standard_output);
  EXPECT_EQ(Print({Write("plain.txt", Lines(12) + "a\\ b\\\r\n").string()}).standard_error, "");
}

}  // namespace
