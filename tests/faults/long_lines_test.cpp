// Lines wider than the printer's line are marked in the page view's frame,
// through the whole program: a margin set in the main menu, sizes set by
// commands embedded in the text.
#include <fstream>
#include <string>
#include <vector>

#include "faults_fixture.h"
#include "settings/print_settings.h"

namespace faults {
namespace {

// From "Шрифт" after a file choice: a left margin of five, then "Печать".
constexpr const char* kMarginFiveAndPrint = "<Down><Down><Down><Enter>5<Enter><Left><Enter>";

TEST_F(WholeProgramTest, LinesWiderThanThePaperAreMarked) {
  // The 8-inch line holds 1920/240 inch. Each size comes on a line of its
  // own, so that the margin of the lines after it is printed in that size
  // too: five blanks and the most characters that fit, then one more.
  struct Case {
    const char* size;
    int fit;
  };
  const Case cases[] = {
      {"10", 75},   // (1920 - 5 * 24) / 24
      {"17", 132},  // (1920 - 5 * 14) / 14, rounded down
      {"05", 35},   // (1920 - 5 * 48) / 48
  };
  std::string text;
  std::vector<bool> marked;  // by shown line
  for (const Case& c : cases) {
    text += std::string("\\") + c.size + "\r\n";
    text += std::string(static_cast<std::size_t>(c.fit), 'a') + "\r\n";
    text += std::string(static_cast<std::size_t>(c.fit + 1), 'b') + "\r\n";
    marked.insert(marked.end(), {false, false, true});
  }
  WriteFile("T.TXT", text);
  ASSERT_EQ(RunProgramWith(std::string(kChooseFirstFile) + kMarginFiveAndPrint),
            scripted::kScriptExhausted);
  const std::uint8_t frame = platform::Utf8ToCp866("║")[0];
  const std::uint8_t mark = platform::Utf8ToCp866("►")[0];
  for (std::size_t i = 0; i < marked.size(); ++i) {
    const int row = static_cast<int>(i) + 2;
    if (row == 5) continue;  // the sheet label lies over the frame there
    EXPECT_EQ(scripted::CharAt(79, row), marked[i] ? mark : frame) << ScreenText();
    EXPECT_EQ(scripted::AttributeAt(79, row), scripted::AttributeAt(1, row));  // the frame's colour
  }
}

// A tab is as wide as it prints: expanded from the line's start when the
// printer is controlled, the printer's own stops (the margin counted) in the
// mode without printer control.
TEST_F(WholeProgramTest, TabsCountAsTheyPrint) {
  // 5 + 8 + 67 = 80 columns composed; 8 + 72 = 80 raw.
  const std::string composed_fit = "\t" + std::string(67, 'a');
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
    const std::uint8_t mark = platform::Utf8ToCp866("►")[0];
    for (std::size_t i = 0; i < c.marked.size(); ++i) {
      if (i == 3) continue;  // row 5, under the sheet label
      EXPECT_EQ(scripted::CharAt(79, static_cast<int>(i) + 2) == mark, c.marked[i]) << i << "\n"
                                                                                    << ScreenText();
    }
  }
}

// A wide carriage named in the machine's configuration holds 136 characters
// at 10 per inch; the usual one 80.
TEST(LongLinesTest, AWideCarriageHoldsLongerLines) {
  for (const double inches : {8.0, 13.6}) {
    SCOPED_TRACE(inches);
    scripted::Start(std::string(kChooseFirstFile) + "<Left><Enter>");
    const std::string folder = scripted::MountTempDrive('C');
    std::ofstream(folder + "/T.TXT", std::ios::binary) << std::string(80, 'a') << "\r\n"
                                                       << std::string(136, 'b') << "\r\n"
                                                       << std::string(137, 'c') << "\r\n";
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
