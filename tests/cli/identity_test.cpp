// verstak-print against the interactive program: for the same settings and
// the same file, the bytes verstak-print gives are the bytes the program
// sends to its port when the file is opened and printed with F2.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/startup.h"
#include "platform/cp866.h"
#include "platform/scripted.h"
#include "run_command.h"
#include "settings/print_settings.h"

namespace {

namespace fs = std::filesystem;
namespace scripted = platform::scripted;
using cli_test::RunCommand;

// The literals in this file are UTF-8, while the texts are written in code page 866, one byte a
// character.
std::string Cp(const std::string& utf8) {
  return platform::Utf8ToCp866(utf8);
}

std::string CrLf(const std::vector<std::string>& utf8_lines) {
  std::string text;
  for (const std::string& line : utf8_lines) text += Cp(line) + "\r\n";
  return text;
}

// Forty-five lines of Russian and Latin: three sheets of twenty lines.
std::string Letter() {
  std::vector<std::string> lines;
  for (int i = 1; i <= 45; ++i) {
    // Every third line is Russian, so both alphabets turn up on each of the three sheets (20, 20
    // and 5 lines).
    lines.push_back(i % 3 == 0 ? "Строка " + std::to_string(i) + ": съешь же ещё этих мягких булок"
                               : "Line " + std::to_string(i) + ": the quick brown fox, 0123456789");
  }
  lines[10] = "";  // an empty line
  return CrLf(lines);
}

// Embedded commands after the backslash, a form feed and a "+" sheet start.
std::string WithCommands() {
  // A doubled backslash in the source is one in the text, the control character most cases set.
  // The commands_off case prints this same text with a space instead.
  return CrLf({
             "Обычный текст, then \\кbeautiful \\мtypewriter \\рhandwritten \\бfast",
             "\\дdouble strike\\о single, \\17small \\12dense \\05large \\10standard",
             "\\1.8 a wider interval from here",
             "\\*back to the menu's font",
             "+a new sheet by a plus",
         }) +
         "\f" + CrLf({"after a form feed", "\\2.5 interval 2.5 \\м машинка"});
}

// A framed table: its vertical lines run on between the printed lines.
std::string FramedTable() {
  // Once in code page 866 each letter and frame character is one byte, so the columns line up. Two
  // cases print it, at intervals 1.0 and 2.3, with different gaps for the vertical lines to
  // bridge.
  return CrLf({
      "╔══════════╤════════════╗",
      "║ Товар    │ Цена       ║",
      "╟──────────┼────────────╢",
      "║ Bread    │   12.50    ║",
      "║ Молоко   │    8.00    ║",
      "╠══════════╪════════════╣",
      "║ Итого    │   20.50    ║",
      "╚══════════╧════════════╝",
      "┌─┬─┐ ┌───┐",
      "│ │ │ │   │",
      "└─┴─┘ └───┘",
  });
}

// Two full sheets of twenty LF lines: the text ends with the second sheet.
std::string FullSheetsLf() {
  // Bare line feeds, unlike CrLf's texts. At 20 lines a sheet, 40 lines fill two sheets exactly,
  // which tests that the end of the text is treated alike by both programs.
  std::string text;
  for (int i = 1; i <= 40; ++i) text += "Line " + std::to_string(i) + " ends with a line feed\n";
  return text;
}

// A case's settings as the interactive program stores them. Cases() fills the fields by position,
// so a new field belongs at the end or every row must change.
struct Settings {
  std::int16_t font;
  // The size's place in 10, 12, 17, 5, plus 4 for double strike: 17 double is 3 + 4 = 7, and 12
  // single is 2.
  std::int16_t variant;  // 1..8
  double interval;
  std::int16_t lines;
  std::int16_t margin;
  int first_number;  // 0: no numbers
  std::uint8_t printer_type;
  std::uint8_t control_char = '\\';
};

struct Case {
  const char* name;
  // A function and not the text itself, so a text is built only in the test that prints it.
  std::function<std::string()> text;
  std::vector<std::string> options;
  Settings settings;
};

// These go before the case's own options. The commands_off case gives --control-char again, and
// its expected bytes rely on the later value winning.
const std::vector<std::string> kCommon = {"--control-char", "\\"};

// Each row says the same settings twice, as command-line options and as Settings, and nothing but
// the comparison of bytes ties the two together. Change both sides at once: "--numbers 5" goes
// with first_number 5, "--no-numbers" with 0.
std::vector<Case> Cases() {
  return {
      {"none_graphic",
       Letter,
       {"--font", "none", "--size", "10", "--single", "--interval", "1.4", "--lines", "20",
        "--margin", "0", "--no-numbers", "--printer", "graphic"},
       {1, 1, 1.4, 20, 0, 0, 1}},
      {"fast_graphic",
       Letter,
       {"--font", "fast", "--size", "12", "--single", "--interval", "1.0", "--lines", "20",
        "--margin", "0", "--no-numbers", "--printer", "graphic"},
       {2, 2, 1.0, 20, 0, 0, 1}},
      {"fast_epson",
       Letter,
       {"--font", "fast", "--size", "10", "--single", "--interval", "1.4", "--lines", "20",
        "--margin", "0", "--no-numbers", "--printer", "epson"},
       {2, 1, 1.4, 20, 0, 0, 0}},
      {"beautiful_epson_double",
       Letter,
       {"--font", "beautiful", "--size", "17", "--double", "--interval", "1.4", "--lines", "20",
        "--margin", "0", "--no-numbers", "--printer", "epson"},
       {3, 7, 1.4, 20, 0, 0, 0}},
      {"typewriter_numbers_from_5",
       Letter,
       {"--font", "typewriter", "--size", "10", "--single", "--interval", "1.4", "--lines", "20",
        "--margin", "0", "--numbers", "5", "--printer", "graphic"},
       {4, 1, 1.4, 20, 0, 5, 1}},
      {"handwritten_margin_interval",
       Letter,
       {"--font", "handwritten", "--size", "5", "--double", "--interval", "2.3", "--lines", "20",
        "--margin", "12", "--no-numbers", "--printer", "graphic"},
       {5, 8, 2.3, 20, 12, 0, 1}},
      {"commands_epson",
       WithCommands,
       {"--font", "fast", "--size", "10", "--single", "--interval", "1.4", "--lines", "63",
        "--margin", "3", "--numbers", "1", "--printer", "epson"},
       {2, 1, 1.4, 63, 3, 1, 0}},
      {"commands_off",
       WithCommands,
       {"--font", "beautiful", "--size", "12", "--single", "--interval", "1.4", "--lines", "63",
        "--margin", "0", "--no-numbers", "--printer", "graphic", "--control-char", " "},
       {3, 2, 1.4, 63, 0, 0, 1, ' '}},
      {"framed_table_typewriter",
       FramedTable,
       {"--font", "typewriter", "--size", "12", "--double", "--interval", "1.0", "--lines", "63",
        "--margin", "5", "--no-numbers", "--printer", "epson"},
       {4, 6, 1.0, 63, 5, 0, 0}},
      {"full_sheets_lf",
       FullSheetsLf,
       {"--font", "fast", "--size", "10", "--single", "--interval", "1.4", "--lines", "20",
        "--margin", "0", "--numbers", "1", "--printer", "epson"},
       {2, 1, 1.4, 20, 0, 1, 0}},
      {"framed_table_fast_interval",
       FramedTable,
       {"--font", "fast", "--size", "10", "--single", "--interval", "2.3", "--lines", "63",
        "--margin", "0", "--no-numbers", "--printer", "graphic"},
       {2, 1, 2.3, 63, 0, 0, 1}},
  };
}

class IdentityTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    scripted::Start("");
    drive_ = scripted::MountTempDrive('C');
    fs::create_directories(drive_ / "docs");
    home_ = drive_ / "home";
    fs::create_directories(home_);
  }

  // Binary mode keeps the line ends as the case made them, CRLF or LF. Both programs read this one
  // file, so it must be written before either runs.
  void WriteText(const std::string& text) {
    std::ofstream(drive_ / "docs" / "text.txt", std::ios::binary) << text;
  }

  // The interactive program: the settings as the menus leave them, then
  // "Выбор файла" into docs, the file, "Печать", F2 (no key meanwhile).
  std::vector<std::uint8_t> Interactive(const Settings& s) {
    // The keys move through the menus by position, so what SetUp puts on the drive is part of this
    // script: another file or directory there could change what gets opened.
    scripted::AddKeys("<Enter><Enter><Down><Enter><Left><Enter><F2><Idle>");
    const int code = scripted::Run([&s] {
      // Start-up comes first and the case's settings after it, so whatever start-up puts there is
      // overwritten before the main cycle prints.
      StartUp();
      PrintSettings.Font = s.font;
      PrintSettings.FontVariant = s.variant;
      PrintSettings.LineInterval = s.interval;
      PrintSettings.LinesPerSheet = s.lines;
      PrintSettings.LeftMargin = s.margin;
      BuildMarginText();
      PrintSettings.PageNumbering = s.first_number == 0 ? 1 : 2;
      // The program keeps an offset and not the first number: starting from 5 gives 4, starting
      // from 1 gives 0. Without numbers it is 0 too, where the subtraction would give -1.
      PrintSettings.PageNumberOffset = s.first_number == 0 ? 0 : s.first_number - 1;
      PrintSettings.PrinterType = s.printer_type;
      PrintSettings.ControlChar = s.control_char;
      MainCycle();
    });
    // Running out of keys is the expected way for this run to end; another code means that the
    // program stopped before the script was through.
    EXPECT_EQ(code, scripted::kScriptExhausted);  // back in the main menu, waiting
    return scripted::PrinterBytes(0);
  }

  // Runs verstak-print on the text WriteText left and returns what it wrote. The case's options
  // follow kCommon so that they can override it.
  std::vector<std::uint8_t> Cli(const std::vector<std::string>& options) {
    const fs::path out = home_ / "out.prn";
    std::vector<std::string> arguments = {VERSTAK_PRINT};
    arguments.insert(arguments.end(), kCommon.begin(), kCommon.end());
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.insert(arguments.end(),
                     {"-o", out.string(), (drive_ / "docs" / "text.txt").string()});
    // HOME and the XDG directories point into the test's own drive, so settings saved by the
    // person running the tests do not change the bytes.
    const auto result = RunCommand(
        arguments, {"HOME=" + home_.string(), "XDG_CONFIG_HOME=" + (home_ / "config").string(),
                    "XDG_DATA_HOME=" + (home_ / "data").string()});
    EXPECT_EQ(result.status, 0) << result.standard_error;
    // If the program made no file, this gives an empty vector and the comparison in the test
    // fails.
    std::ifstream file(out, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  fs::path drive_;
  fs::path home_;
};

// The first place two streams differ, for the message.
std::string FirstDifference(const std::vector<std::uint8_t>& a,
                            const std::vector<std::uint8_t>& b) {
  // When one stream is the beginning of the other, the place reported is the shorter one's size:
  // for sizes 100 and 120 it is byte 100.
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  std::ostringstream text;
  text << "sizes " << a.size() << " and " << b.size() << ", first difference at byte " << i;
  return text.str();
}

TEST_P(IdentityTest, SameBytesAsPrintingWithF2) {
  const Case& c = GetParam();
  WriteText(c.text());
  const std::vector<std::uint8_t> interactive = Interactive(c.settings);
  // Two empty streams would be equal, so the test first makes sure that the interactive run really
  // printed; if it did not, the test ends here.
  ASSERT_GT(interactive.size(), 100u);
  const std::vector<std::uint8_t> printed = Cli(c.options);
  // Compared inside EXPECT_TRUE so that a failure shows the sizes and the first difference, not
  // two long lists of bytes.
  EXPECT_TRUE(printed == interactive) << FirstDifference(printed, interactive);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in Case's namespace; without
// it a failing case would be shown as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The name becomes part of the test's name, so case names must be unique and made of letters,
// digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Settings, IdentityTest, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
