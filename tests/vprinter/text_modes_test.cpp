// The text modes as the FX prints them: where each mode puts the dots of a
// character, and how long the printer takes over text, images and paper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/printer_stream.h"
#include "vprinter/job_summary.h"
#include "vprinter/print_time.h"
#include "vprinter/sheet_png.h"
#include "vprinter/sheet_probe.h"

namespace vprinter_test {

using namespace printer_stream;
namespace {

using vprinter::SheetProbe;

// Downloads code 'x' with the top pin in the given matrix columns (0 and 4
// unless told), selects the downloaded set, sets the modes and prints the
// character once.
Bytes OneCharacter(const Bytes& modes, const std::vector<int>& top_pin_columns = {0, 4}) {
  Bytes columns(11, 0);
  for (const int c : top_pin_columns) columns[static_cast<std::size_t>(c)] = 0x80;
  const auto define_x = Codes({ESC, '&', NUL, 'x', 'x', 0x8B}) + columns;
  return reset + define_x + downloaded_set + modes + Codes({'x'});
}

std::vector<int> DotsOnRow(const SheetProbe& probe, int row) {
  std::vector<int> xs;
  for (int x = 0; x < 60; ++x) {
    if (probe.DotAt(x, row)) xs.push_back(x);
  }
  return xs;
}

// Positions in 1/240 inch. The matrix has 12 columns to a cell: 1/120 inch
// at pica, 1/144 at elite, 1/205.7 at condensed (a position between grid
// columns falls on the one to its left). Emphasized prints every dot again
// 1/120 inch to the right and only at pica: elite wins over it and over
// condensed, as on the FX-80, and it wins over condensed. Double width
// doubles the cell and prints every dot again one column of the wide matrix
// to the right (1/60 inch at pica); double strike prints again 1/216 inch
// lower.
TEST(TextModes, DotPositionsOfEveryMode) {
  struct Case {
    const char* mode;
    Bytes select;
    std::vector<int> dots;  // on the top pin's row
    int cell;
    bool struck_twice;
  } cases[] = {
      {"pica", Codes({ESC, '!', 0}), {0, 8}, 24, false},
      {"elite", Codes({ESC, '!', 1}), {0, 6}, 20, false},
      {"elite by ESC M", Codes({ESC, 'M'}), {0, 6}, 20, false},
      {"condensed", Codes({ESC, '!', 4}), {0, 4}, 14, false},
      {"condensed by SI", Codes({SI}), {0, 4}, 14, false},
      {"elite condensed: elite", Codes({ESC, '!', 5}), {0, 6}, 20, false},
      {"condensed by SI, then ESC M: elite", Codes({SI, ESC, 'M'}), {0, 6}, 20, false},
      {"emphasized", Codes({ESC, '!', 8}), {0, 2, 8, 10}, 24, false},
      {"emphasized by ESC E", Codes({ESC, 'E'}), {0, 2, 8, 10}, 24, false},
      {"emphasized elite: elite", Codes({ESC, '!', 9}), {0, 6}, 20, false},
      {"emphasized condensed: emphasized", Codes({ESC, '!', 12}), {0, 2, 8, 10}, 24, false},
      {"emphasized by ESC E, then SI: emphasized", Codes({ESC, 'E', SI}), {0, 2, 8, 10}, 24, false},
      {"emphasized elite condensed: elite", Codes({ESC, '!', 13}), {0, 6}, 20, false},
      {"double strike", Codes({ESC, '!', 16}), {0, 8}, 24, true},
      {"double strike by ESC G", Codes({ESC, 'G'}), {0, 8}, 24, true},
      {"double strike emphasized", Codes({ESC, '!', 24}), {0, 2, 8, 10}, 24, true},
      {"double strike condensed", Codes({ESC, '!', 20}), {0, 4}, 14, true},
      {"double width", Codes({ESC, '!', 32}), {0, 4, 16, 20}, 48, false},
      {"double width by ESC W", Codes({ESC, 'W', 1}), {0, 4, 16, 20}, 48, false},
      {"double width by SO", Codes({SO}), {0, 4, 16, 20}, 48, false},
      {"double width emphasized", Codes({ESC, '!', 40}), {0, 2, 4, 6, 16, 18, 20, 22}, 48, false},
      {"double width elite", Codes({ESC, '!', 33}), {0, 3, 13, 16}, 40, false},
      {"double width condensed", Codes({ESC, '!', 36}), {0, 2, 9, 11}, 28, false},
      {"double width elite condensed: elite", Codes({ESC, '!', 37}), {0, 3, 13, 16}, 40, false},
      {"double width double strike emphasized",
       Codes({ESC, '!', 56}),
       {0, 2, 4, 6, 16, 18, 20, 22},
       48,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const SheetProbe probe(OneCharacter(c.select));
    EXPECT_EQ(DotsOnRow(probe, 0), c.dots);
    EXPECT_EQ(DotsOnRow(probe, 1), c.struck_twice ? c.dots : std::vector<int>{});
    EXPECT_EQ(probe.head_x(), c.cell);
    EXPECT_EQ(probe.DotsIn(0, 100, 2, 40), 0) << "only the top pin fires";
  }
}

// The character generator leaves out a dot in the matrix column next to a
// fired one whatever the speed of the head: in emphasized and double width
// too, where the head could fire again that soon.
TEST(TextModes, NeighbouringMatrixDotsAreLeftOutInEveryMode) {
  for (const int n : {0, 1, 4, 8, 32, 40, 36}) {
    SCOPED_TRACE("ESC ! " + std::to_string(n));
    const Bytes modes = Codes({ESC, '!', n});
    const SheetProbe apart(OneCharacter(modes, {0, 4}));
    const SheetProbe neighbours(OneCharacter(modes, {0, 1, 4}));
    EXPECT_EQ(DotsOnRow(neighbours, 0), DotsOnRow(apart, 0));
    EXPECT_EQ(neighbours.NeighbourDots(), 1u);
    EXPECT_EQ(neighbours.stats().dots, 3u);
    EXPECT_EQ(apart.NeighbourDots(), 0u);
  }
}

// The disc of a dot on the sheet's first row is as whole as one further down.
TEST(SheetImage, DotsOfTheFirstRowLieWholeOnTheSheet) {
  auto ink_pixels = [](int row) {
    vprinter::Sheet sheet;
    sheet.Plot(100, row);
    const vprinter::SheetInk ink = vprinter::RenderSheetInk(sheet, 1.0);
    int count = 0, top = ink.height;
    for (int y = 0; y < ink.height; ++y) {
      for (int x = 0; x < ink.width; ++x) {
        if (ink.At(x, y)) {
          ++count;
          top = std::min(top, y);
        }
      }
    }
    return std::pair(count, top);
  };
  const auto [first_row, first_top] = ink_pixels(0);
  const auto [lower_row, lower_top] = ink_pixels(216);
  EXPECT_EQ(first_row, lower_row);
  EXPECT_EQ(first_top, 0) << "the dot touches the top edge";
  EXPECT_EQ(lower_top, 240) << "row 216 starts one inch down";
}

// The time model: 160 characters a second at pica, half at emphasized or
// double width; bit images at the head speed of their density and a return
// after each line; paper with a start and stop and 2.2 inches a second.
TEST(PrintTime, TextImagesAndPaper) {
  using vprinter::PrintTimeModel;
  const Bytes line80 = Repeat(Codes({'H'}), 80);
  struct Case {
    const char* what;
    Bytes stream;
    double text, image, back, feed;
  } cases[] = {
      {"pica", line80, 0.5, 0, 0, 0},
      {"elite", Codes({ESC, 'M'}) + line80, 0.5, 0, 0, 0},
      {"emphasized", Codes({ESC, 'E'}) + line80, 1.0, 0, 0, 0},
      {"double width emphasized", Codes({ESC, '!', 40}) + Repeat(Codes({'H'}), 40), 1.0, 0, 0, 0},
      {"double strike", Codes({ESC, 'G'}) + line80, 1.0, 0, 0, 0},
      {"4 inches at 60 dpi, then CR", BitImage('K', Bytes(240, 0x80)) + Codes({CR}), 0, 0.25, 0.25,
       0},
      {"4 inches at 120 dpi", BitImage('L', Bytes(480, 0x80)) + Codes({CR}), 0, 0.5, 0.25, 0},
      {"4 inches at 120 dpi double speed", BitImage('Y', Bytes(480, 0x80)) + Codes({CR}), 0, 0.25,
       0.25, 0},
      {"4 inches at 240 dpi", BitImage('Z', Bytes(960, 0x80)) + Codes({CR}), 0, 0.5, 0.25, 0},
      {"text lines need no return", line80 + new_line, 0.5, 0, 0,
       PrintTimeModel::kFeedStartStopSeconds + 36 / 216.0 / 2.2},
      {"ESC J 216", Codes({ESC, 'J', 216}), 0, 0, 0, 0.024 + 1 / 2.2},
      {"form feed at the top of a sheet: a whole sheet", Codes({FF}), 0, 0, 0, 0.024 + 12 / 2.2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SheetProbe probe(reset + c.stream);
    const vprinter::PrintTime& time = probe.stats().time;
    EXPECT_NEAR(time.text_seconds, c.text, 1e-9);
    EXPECT_NEAR(time.image_seconds, c.image, 1e-9);
    EXPECT_NEAR(time.return_seconds, c.back, 1e-9);
    EXPECT_NEAR(time.feed_seconds, c.feed, 1e-9);
  }
}

TEST(PrintTime, Durations) {
  EXPECT_EQ(vprinter::FormatDuration(0.44), "0.4 s");
  EXPECT_EQ(vprinter::FormatDuration(12.4), "12 s");
  EXPECT_EQ(vprinter::FormatDuration(185), "3 min 05 s");
  EXPECT_EQ(vprinter::FormatDuration(3725), "1 h 02 min");
}

TEST(PrintTime, TheJobSummaryGivesTheEstimate) {
  const SheetProbe probe(reset + BitImage('L', Bytes(960, 0x80)) + new_line);
  const std::string summary = vprinter::DescribeJob(probe.stats(), 1);
  // 8 inches at 8 inches a second, 0.5 s back, one line feed of 1/6 inch.
  EXPECT_NE(summary.find(", about 1.6 s of printing on a 9-pin FX"), std::string::npos) << summary;
}

}  // namespace
}  // namespace vprinter_test
