// Lines wider than the printer's line are marked in the page view's frame,
// through the whole program: a margin set in the main menu, sizes set by
// commands embedded in the text.
#include "core/long_lines.h"

#include <fstream>
#include <string>
#include <vector>

#include "settings/print_settings.h"
#include "tests/support/faults_fixture.h"

namespace faults {
namespace {

// From "Шрифт" after a file choice: a left margin of five, then "Печать".
constexpr const char* kMarginFiveAndPrint = "<Down><Down><Down><Enter>5<Enter><Left><Enter>";

// The mark of a shown line (1..24): in the frame, or on the sheet label's
// row (shown line 4), which covers the frame, right after the label.
int MarkColumn(int shown_line) {
  return shown_line == 4 ? 80 : 79;
}
bool Marked(int shown_line) {
  return scripted::CharAt(MarkColumn(shown_line), shown_line + 1) == platform::Utf8ToCp866("►")[0];
}

TEST_F(WholeProgramTest, LinesWiderThanThePaperAreMarked) {
  // The 8-inch line holds 1920/240 inch, and every composed line begins with
  // a blank in the printer's pitch (pica on a graphic printer): 79, 94, 135
  // and 39 characters fit at 10, 12, 17 and 5 per inch, one more does not.
  // Each size is set by a command on a line of its own.
  struct Size {
    const char* command;
    int fit;
  };
  const Size sizes[] = {{"10", 79}, {"12", 94}, {"17", 135}, {"05", 39}};
  // The sheet label's row shows a command line, or with one line ahead a
  // line one character too long.
  for (const int lines_ahead : {0, 1}) {
    SCOPED_TRACE(lines_ahead);
    StartMachine();
    std::string text = lines_ahead != 0 ? "x\r\n" : "";
    std::vector<bool> marked(static_cast<std::size_t>(lines_ahead), false);
    for (const Size& size : sizes) {
      text += std::string("\\") + size.command + "\r\n";
      text += std::string(static_cast<std::size_t>(size.fit), 'a') + "\r\n";
      text += std::string(static_cast<std::size_t>(size.fit + 1), 'b') + "\r\n";
      marked.insert(marked.end(), {false, false, true});
    }
    WriteFile("T.TXT", text);
    ASSERT_EQ(RunProgramWith(std::string(kChooseFirstFile) + "<Left><Enter>"),
              scripted::kScriptExhausted);
    EXPECT_EQ(PrintSettings.LeftMargin, 0);
    for (std::size_t i = 0; i < marked.size(); ++i) {
      const int shown = static_cast<int>(i) + 1;
      EXPECT_EQ(Marked(shown), marked[i]) << shown << "\n" << ScreenText();
      // The mark is in the frame's colour.
      if (marked[i]) {
        EXPECT_EQ(scripted::AttributeAt(MarkColumn(shown), shown + 1),
                  scripted::AttributeAt(1, shown + 1));
      }
    }
  }
}

// The interactive program counts the lines it printed too wide, each once
// for each text, however often it printed them, for its summary after the
// run.
TEST_F(WholeProgramTest, LinesPrintedTooWideAreSummedUp) {
  WriteFile("T.TXT", std::string(79, 'a') + "\r\n" + std::string(80, 'b') + "\r\n\\17\r\n" +
                         std::string(136, 'c') + "\r\n");
  WriteFile("U.TXT", "short\r\n" + std::string(90, 'u') + "\r\n");
  const std::string print = std::string("<Left><Enter>") + kPrintToEnd;
  ASSERT_EQ(RunProgramWith(kChooseFirstFile + print + kOpenAgain + kPrintToEnd +
                           "<Enter><Down><Enter>" + print + "<Enter><Up><Enter>" + print),
            scripted::kScriptExhausted);
  EXPECT_EQ(LongLineSummaries(),
            (std::vector<std::string>{
                "T.TXT: 2 lines wider than the 8-inch line, their ends are lost (first: line 2)",
                "U.TXT: 1 line wider than the 8-inch line, its end is lost (first: line 2)"}));
}

// On the text path the blank is printed before the line's pitch command, in
// the pitch the printer is in from the line before: the first line at 17 per
// inch has a pica blank and holds 135 characters, the next ones hold 136.
TEST_F(WholeProgramTest, TheBlankIsInThePitchThePrinterIsIn) {
  WriteFile("T.TXT", "\\17\r\n" + std::string(135, 'a') + "\r\n" + std::string(136, 'b') + "\r\n" +
                         std::string(137, 'c') + "\r\n");
  ASSERT_EQ(RunProgramWith(std::string(kEpsonPrinter) + kChooseFirstFile + kFontFastAndPrint),
            scripted::kScriptExhausted);
  ASSERT_EQ(PrintSettings.PrinterType, 0);
  EXPECT_FALSE(Marked(2));
  EXPECT_FALSE(Marked(3));
  EXPECT_TRUE(Marked(4));
}

// A tab is as wide as it prints: expanded from the line's start when the
// printer is controlled, the printer's own stops (the margin counted) in the
// mode without printer control.
TEST_F(WholeProgramTest, TabsCountAsTheyPrint) {
  // The blank, 5 + 8 + 66 = 80 columns composed; 8 + 72 = 80 raw (no blank).
  const std::string composed_fit = "\t" + std::string(66, 'a');
  const std::string raw_fit = "\t" + std::string(72, 'a');
  struct Case {
    const char* keys;  // from "Шрифт" after the file's choice
    int font;
    std::vector<bool> marked;
  };
  for (const Case& c : {Case{kMarginFiveAndPrint, 2, {false, true, true, false, true}},
                        Case{"<Enter><Up><Enter><Down><Enter>5<Enter><Left><Enter>",
                             1,
                             {false, false, false, false, true}}}) {
    SCOPED_TRACE(c.keys);
    StartMachine();
    WriteFile("T.TXT", composed_fit + "\r\n" + composed_fit + "b\r\n" + raw_fit + "\r\n" +
                           "the sheet label's row\r\n" + raw_fit + "b\r\n");
    ASSERT_EQ(RunProgramWith(std::string(kChooseFirstFile) + c.keys), scripted::kScriptExhausted);
    EXPECT_EQ(PrintSettings.Font, c.font);
    EXPECT_EQ(PrintSettings.LeftMargin, 5);
    for (std::size_t i = 0; i < c.marked.size(); ++i)
      EXPECT_EQ(Marked(static_cast<int>(i) + 1), c.marked[i]) << i << "\n" << ScreenText();
  }
}

// A wide carriage named in the machine's configuration holds 135 characters
// at 10 per inch after the blank; the usual one 79.
TEST(LongLinesTest, AWideCarriageHoldsLongerLines) {
  for (const double inches : {8.0, 13.6}) {
    SCOPED_TRACE(inches);
    scripted::Start(std::string(kChooseFirstFile) + "<Left><Enter>");
    const std::string folder = scripted::MountTempDrive('C');
    std::ofstream(folder + "/T.TXT", std::ios::binary) << std::string(79, 'a') << "\r\n"
                                                       << std::string(135, 'b') << "\r\n"
                                                       << std::string(136, 'c') << "\r\n";
    platform::MachineConfig config;
    config.drives = {{'C', folder, false}};
    for (auto& spec : config.printer_specs) spec = "file:" + folder + "/out.prn";
    config.carriage_inches[0] = inches;
    std::string error;
    ASSERT_TRUE(platform::BootMachine(config, error)) << error;
    ASSERT_EQ(scripted::Run(RunProgram), scripted::kScriptExhausted);
    const std::uint8_t mark = platform::Utf8ToCp866("►")[0];
    EXPECT_NE(scripted::CharAt(79, 2), mark);
    EXPECT_EQ(scripted::CharAt(79, 3) == mark, inches == 8.0);
    EXPECT_EQ(scripted::CharAt(79, 4), mark);
  }
  scripted::Start("");
}

}  // namespace
}  // namespace faults
