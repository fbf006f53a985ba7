// Lines wider than the printer's line are marked in the page view's frame,
// through the whole program: a margin set in the main menu, sizes set by
// commands embedded in the text.
#include <string>
#include <vector>

#include "faults_fixture.h"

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

}  // namespace
}  // namespace faults
