// Lines composed by the printer output, printed on the virtual printer and
// looked at on the sheet: frames must print unbroken at every interval, and
// fonts mixed on one line must stand on one baseline.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "printer/font_byte.h"
#include "settings/print_settings.h"
#include "tests/support/printer_output_fixture.h"
#include "vprinter/sheet_probe.h"

namespace {

// Where a font draws its box strokes and its baseline (the font tables'
// design rules): vertical strokes run over all rows, horizontal ones over all
// columns.
struct FontDesign {
  const char* name;
  std::int16_t menu_font;  // PrintSettings.Font
  int columns;
  int rows;
  int single_column;
  int double_columns[2];
  int single_row;
  int double_rows[2];
  int baseline_row;
};

constexpr FontDesign kDesigns[] = {
    {"fast", 2, 11, 8, 6, {5, 8}, 3, {2, 5}, 6},
    {"beautiful", 3, 24, 16, 12, {9, 16}, 7, {5, 9}, 14},
    {"typewriter", 4, 9, 24, 5, {3, 7}, 11, {9, 13}, 19},
    {"handwritten", 5, 24, 24, 12, {8, 16}, 11, {9, 13}, 19},
};

struct Arms {
  std::uint8_t code;
  bool up, down, left, right, double_line;
};

// The box characters of single and double frames.
constexpr Arms kBoxes[] = {
    {179, true, true, false, false, false},  // │
    {180, true, true, true, false, false},   // ┤
    {191, false, true, true, false, false},  // ┐
    {192, true, false, false, true, false},  // └
    {193, true, false, true, true, false},   // ┴
    {194, false, true, true, true, false},   // ┬
    {195, true, true, false, true, false},   // ├
    {196, false, false, true, true, false},  // ─
    {197, true, true, true, true, false},    // ┼
    {217, true, false, true, false, false},  // ┘
    {218, false, true, false, true, false},  // ┌
    {185, true, true, true, false, true},    // ╣
    {186, true, true, false, false, true},   // ║
    {187, false, true, true, false, true},   // ╗
    {188, true, false, true, false, true},   // ╝
    {200, true, false, false, true, true},   // ╚
    {201, false, true, false, true, true},   // ╔
    {202, true, false, true, true, true},    // ╩
    {203, false, true, true, true, true},    // ╦
    {204, true, true, false, true, true},    // ╠
    {205, false, false, true, true, true},   // ═
    {206, true, true, true, true, true},     // ╬
};

const std::vector<std::string> kSingleFrame = {
    "\xDA\xC4\xC4\xC2\xC4\xC4\xBF",  // ┌──┬──┐
    "\xB3  \xB3  \xB3",              // │  │  │
    "\xC3\xC4\xC4\xC5\xC4\xC4\xB4",  // ├──┼──┤
    "\xB3  \xB3  \xB3",              // │  │  │
    "\xC0\xC4\xC4\xC1\xC4\xC4\xD9",  // └──┴──┘
};
const std::vector<std::string> kDoubleFrame = {
    "\xC9\xCD\xCD\xCB\xCD\xCD\xBB",  // ╔══╦══╗
    "\xBA  \xBA  \xBA",              // ║  ║  ║
    "\xBA  \xBA  \xBA",              // ║  ║  ║ (a double crossing breaks its inner lines)
    "\xBA  \xBA  \xBA",              // ║  ║  ║
    "\xC8\xCD\xCD\xCA\xCD\xCD\xBC",  // ╚══╩══╝
};

// Run on glyphs drawn here to the design rules (false) and on the program's
// own font tables (true).
// Rows (1/216 inch) between the two lines of a double horizontal stroke, at most.
constexpr int kDoubleLineSpread = 8;

class PrintedSheetTest : public PrinterOutputTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    PrinterOutputTest::SetUp();
    if (GetParam()) {
      PrinterOutput.GlyphBlock = nullptr;
      return;
    }
    for (const FontDesign& design : kDesigns) {
      for (const Arms& box : kBoxes) DrawBox(design, box);
      DrawCapital(design, 'E');
    }
  }

  void Dot(const FontDesign& design, std::uint8_t code, int column, int row) {
    const auto bit = static_cast<std::uint8_t>(0x80 >> (row % 8));
    std::vector<std::size_t> at;
    switch (design.menu_font) {
      case 2:
        at = {kFastFontOffset + code * 12u + static_cast<std::size_t>(column - 1)};
        break;
      case 3:
        at = {kBeautifulFontOffset + code * 48u + 2u * (column - 1) + row / 8};
        break;
      case 4:
        at = {kTypewriterFontOffset + code * 30u + 3u * column + row / 8};
        break;
      default:
        at = {kHandwrittenFontOffset + code * 75u + 3u * column + row / 8,
              kHandwrittenBoldFontOffset + code * 75u + 3u * column + row / 8};
        break;
    }
    for (std::size_t offset : at) Glyphs()[offset] |= bit;
  }

  void DrawBox(const FontDesign& d, const Arms& box) {
    std::vector<int> columns = {d.single_column};
    std::vector<int> rows = {d.single_row};
    if (box.double_line) {
      columns = {d.double_columns[0], d.double_columns[1]};
      rows = {d.double_rows[0], d.double_rows[1]};
    }
    // Vertical arms reach both lines of a double horizontal stroke, and
    // horizontal arms both lines of a double vertical one.
    const int middle_column = columns.front();
    for (int column : columns) {
      for (int row = 0; row < d.rows; ++row) {
        if ((box.up && row <= rows.back()) || (box.down && row >= rows.front())) {
          Dot(d, box.code, column, row);
        }
      }
    }
    for (int row : rows) {
      for (int column = 1; column <= d.columns; ++column) {
        if ((box.left && column <= columns.back()) || (box.right && column >= middle_column)) {
          Dot(d, box.code, column, row);
        }
      }
    }
  }

  // A stem from the top and a foot on the baseline.
  void DrawCapital(const FontDesign& d, std::uint8_t code) {
    for (int row = 0; row <= d.baseline_row; ++row) Dot(d, code, 2, row);
    for (int column = 2; column <= d.columns / 2; column += 2) Dot(d, code, column, d.baseline_row);
  }

  Bytes PrintLines(const std::vector<std::string>& lines) {
    sent.clear();
    for (const std::string& line : lines) PrintComposed(line);
    return sent;
  }
};

// Column ranges that hold dots, with gaps of up to max_gap columns inside one
// range (2: dots the head leaves out beside each other).
std::vector<std::pair<int, int>> DotColumns(const vprinter::SheetProbe& probe, int max_gap = 2) {
  std::vector<std::pair<int, int>> ranges;
  const vprinter::Sheet& sheet = probe.SheetAt(0);
  for (int x = 0; x < vprinter::kCarriageWidthDots; ++x) {
    if (probe.DotsIn(x, x, sheet.top_row(), sheet.bottom_row()) == 0) continue;
    if (!ranges.empty() && x - ranges.back().second <= max_gap) {
      ranges.back().second = x;
    } else {
      ranges.emplace_back(x, x);
    }
  }
  return ranges;
}

TEST_P(PrintedSheetTest, FramesPrintUnbrokenAtEveryInterval) {
  PrintSettings.PrinterType = 1;
  for (const FontDesign& design : kDesigns) {
    for (std::int16_t variant = 1; variant <= 8; ++variant) {
      for (const double interval : {1.0, 1.5, 2.0, 3.0}) {
        for (const auto* frame : {&kSingleFrame, &kDoubleFrame}) {
          PrintSettings.Font = design.menu_font;
          PrintSettings.FontVariant = variant;
          PrintSettings.LineInterval = interval;
          const std::string where =
              std::string(design.name) + " variant " + std::to_string(variant) + " interval " +
              std::to_string(interval) + (frame == &kDoubleFrame ? " double" : " single");
          // The stroke columns, from a line of nothing but vertical strokes.
          DeriveMenuFontBytes();
          const vprinter::SheetProbe strokes(PrintLines({(*frame)[1]}));
          const auto columns = DotColumns(strokes);
          // Three strokes, or six where the two lines of a double stroke stand
          // apart (emboldening can join them).
          ASSERT_GE(columns.size(), 3u) << where;

          DeriveMenuFontBytes();
          const vprinter::SheetProbe probe(PrintLines(*frame));
          ASSERT_EQ(probe.SheetCount(), 1) << where;
          const vprinter::Sheet& sheet = probe.SheetAt(0);
          // A dot one column aside still joins the line (a dot is over three
          // columns wide); where a horizontal stroke crosses at 240 dots per
          // inch the head leaves out every second dot of the row.
          for (const auto& [stroke_from, stroke_to] : columns) {
            const int x_from = stroke_from - 1;
            const int x_to = stroke_to + 1;
            // From the top edge of the frame down to its bottom edge; the
            // inner line of a double stroke starts and ends at the inner one
            // of the two horizontal lines, a few rows in.
            const int top = sheet.top_row() + kDoubleLineSpread;
            const int bottom = sheet.bottom_row() - kDoubleLineSpread;
            EXPECT_TRUE(probe.VerticalLineUnbroken(x_from, x_to, top, bottom))
                << where << " x " << x_from << ": gap at row "
                << probe.FirstGap(x_from, x_to, top, bottom).value_or(-1) << "\n"
                << probe.Picture(x_from - 2, x_to + 2, top, bottom);
          }
        }
      }
    }
  }
}

TEST_P(PrintedSheetTest, MixedFontsStandOnOneBaseline) {
  PrintSettings.PrinterType = 1;
  PrintSettings.Font = 2;
  struct Case {
    const char* name;
    std::string line;
    std::size_t characters;
  };
  // Fast, beautiful, typewriter and handwritten capitals, spaced apart.
  const Case cases[] = {
      {"all four",
       "\\\xA1"
       "E   \\\xAA"
       "E   \\\xAC"
       "E   \\\xE0"
       "E",
       4},
      {"fast and beautiful",
       "\\\xA1"
       "E   \\\xAA"
       "E   \\\xA1"
       "E",
       3},
      {"fast and typewriter",
       "\\\xA1"
       "E   \\\xAC"
       "E",
       2},
      {"beautiful and handwritten",
       "\\\xAA"
       "E   \\\xE0"
       "E",
       2},
  };
  for (const Case& c : cases) {
    for (std::int16_t variant = 1; variant <= 8; ++variant) {
      PrintSettings.FontVariant = variant;
      DeriveMenuFontBytes();
      const vprinter::SheetProbe probe(PrintLines({c.line}));
      const auto letters = DotColumns(probe, 24);  // letters stand 3 spaces apart
      std::string ranges;
      for (const auto& [x_from, x_to] : letters) {
        ranges += " " + std::to_string(x_from) + "-" + std::to_string(x_to);
      }
      ASSERT_EQ(letters.size(), c.characters) << c.name << " variant " << variant << ranges;
      std::vector<int> baselines;
      for (const auto& [x_from, x_to] : letters)
        baselines.push_back(*probe.LowestDot(x_from, x_to));
      const auto [low, high] = std::minmax_element(baselines.begin(), baselines.end());
      EXPECT_LE(*high - *low, 1) << c.name << " variant " << variant;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Glyphs, PrintedSheetTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param_info) {
                           return param_info.param ? "FontTables" : "DesignRules";
                         });

}  // namespace
