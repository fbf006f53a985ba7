#include "core/page_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/attribute_map.h"
#include "tests/support/reader_fixture.h"

namespace reader_test {
namespace {

constexpr char kFF = '\f';

class PageViewTest : public ReaderFixture {
 protected:
  // The main cycle's part for one file: open it, and view it unless told not to.
  int View(const std::string& name, int lines_per_page) {
    FileName = name;
    PrintSettings.LinesPerSheet = static_cast<std::int16_t>(lines_per_page);
    return scripted::Run([] {
      OpenTextFile();
      if (!RunFlags.AbortFlag) PageView();
    });
  }
  void SetMargin(int blanks) {
    PrintSettings.LeftMargin = static_cast<std::int16_t>(blanks);
    BuildMarginText();
  }
  // Columns first_column..80 of row 5.
  static std::string SheetLabel(int first_column = 70) {
    std::string text;
    for (int column = first_column; column <= 80; ++column)
      platform::AppendUtf8(text, platform::Cp866ToUnicode(scripted::CharAt(column, 5)));
    return text;
  }
};

// A code page 866 row padded with blanks to `width` characters, as UTF-8.
std::string Row(const std::string& utf8, std::size_t width = 80) {
  std::string cp = Cp(utf8);
  cp.resize(width, ' ');
  return platform::Cp866ToUtf8(cp);
}

std::string Repeated(const std::string& utf8, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += utf8;
  return text;
}

const std::string kSevenLines = CrLfLines({"l1", "l2", "l3", "l4", "l5", "l6"}) + "l7";

TEST_F(PageViewTest, ShowsTheCornerOfTheSheetInItsFrame) {
  WriteFile("T.TXT",
            CrLfLines({"first line", Cp("второй"), std::string(100, 'w'), "   "}) + "fifth");
  ASSERT_EQ(View("T.TXT", 5), scripted::kScriptExhausted);

  const std::string frame = "║";
  const std::vector<std::string> expected = {
      Row(" " +
          std::string(" PgDn,PgUp листание║+ поиск листа║F10 печ.листа║F2 печать до конца║Esc "
                      "выход ")),
      frame + Row("first line", 77) + frame + " ",
      frame + Row("второй", 77) + frame + " ",
      frame + std::string(77, 'w') + "►" + " ",  // 100 characters: wider than the paper
      frame + Row("   ", 68) + " Лист    1 ",    // the sheet label lies over the frame
      frame + Row("fifth", 77) + frame + " ",
      "╚" + Repeated("═", 77) + "╝ ",
  };
  const std::vector<std::string> rows = scripted::ScreenRows();
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(rows[i], expected[i]) << "row " << i + 1;
  for (int row = 8; row <= 23; ++row) EXPECT_EQ(rows[row - 1], Row("")) << "row " << row;
  EXPECT_EQ(rows[23], Row(std::string(21, ' ') + "   П О С Л Е Д Н И Й   Л И С Т   "));

  // The legend of row 1 from column 2, its key names marked K.
  EXPECT_EQ(AttributeMap(1, 2, 71, {{AttributeOf(15), '.'}, {AttributeOf(6), 'K'}}),
            ".KKKKKKKKK..........K.............KKK...........KK.................KKK.");
  EXPECT_EQ(scripted::AttributeAt(75, 5), AttributeOf(4));
  EXPECT_EQ(scripted::AttributeAt(30, 24), AttributeOf(10));
  EXPECT_EQ(scripted::AttributeAt(40, 3), AttributeOf(0));
}

TEST_F(PageViewTest, TextLineLikeTheClosingLineIsShownAsText) {
  // Held down: such a line used to end the frame and hide the lines below.
  WriteFile("T.TXT", CrLfLines({"before", BottomBorder()}) + "after");
  ASSERT_EQ(View("T.TXT", 5), scripted::kScriptExhausted);
  EXPECT_EQ(scripted::ScreenRow(3), "║╚" + Repeated("═", 76) + "║ ");
  EXPECT_EQ(scripted::ScreenRow(4), "║" + Row("after", 77) + "║ ");
  EXPECT_EQ(scripted::ScreenRow(5).substr(0, 3), "╚");
}

TEST_F(PageViewTest, F10OnASheetBeforeTheLastPrintsItAndAFormFeed) {
  StartMachine("<F10><Idle>");
  SetMargin(2);
  WriteFile("T.TXT", kSevenLines);
  ASSERT_EQ(View("T.TXT", 5), scripted::kScriptExhausted);
  EXPECT_EQ(PrinterText(), std::string("  l1\r\n"
                                       "  l2\r\n"
                                       "  l3\r\n"
                                       "  l4\r\n"
                                       "  l5\r\n"
                                       "\f"));  // sheet 2 follows
  EXPECT_EQ(TextReader.CurrentPage, 2);
  EXPECT_EQ(SheetLabel(), " Лист    2 ");
}

TEST_F(PageViewTest, F10OnTheLastSheetSendsNoFormFeedAndStays) {
  StartMachine("<PgDn><F10><Idle>");
  SetMargin(2);
  WriteFile("T.TXT", kSevenLines);
  ASSERT_EQ(View("T.TXT", 5), scripted::kScriptExhausted);
  EXPECT_EQ(PrinterText(), "  l6\r\n  l7\r\n");
  EXPECT_EQ(TextReader.CurrentPage, 2);
  EXPECT_EQ(scripted::ScreenRow(24),
            Row(std::string(21, ' ') + "   П О С Л Е Д Н И Й   Л И С Т   "));
}

// A three-sheet file: trailing blanks, an empty and a blank line, a line
// wider than the screen, sheets begun by "+" and by a form feed.
const std::string kThreeSheets =
    CrLfLines({"Title   ", "", "    ", std::string(100, 'x'), "+Second", "b", "\fThird"}) + "end";

const std::string kThreeSheetsPrinted = std::string(
    "   Title\r\n"  // trailing blanks cut
    "    \r\n"      // an empty line prints one blank
    "    \r\n"      // so does a line of blanks
    "   " +
    std::string(100, 'x') +
    "\r\n"  // printed whole
    "\f"
    "    Second\r\n"  // the "+" that began the sheet is a blank
    "   b\r\n"
    "\f"
    "    Third\r\n"
    "   end\r\n");  // no form feed after the last sheet

TEST_F(PageViewTest, F2PrintsToTheEndAndLeaves) {
  for (int failing_deliveries : {0, 5}) {
    SCOPED_TRACE(failing_deliveries);
    StartMachine("<F2>");
    SetMargin(3);
    // A printer that takes nothing for a while loses and doubles nothing.
    scripted::FailPrinterWrites(0, failing_deliveries);
    WriteFile("T.TXT", kThreeSheets);
    ASSERT_EQ(View("T.TXT", 4), 0);
    EXPECT_EQ(PrinterText(), kThreeSheetsPrinted);
    EXPECT_EQ(RunFlags.PrintToEnd, 0);
    EXPECT_EQ(TextReader.CurrentPage, 3);
  }
}

TEST_F(PageViewTest, F2OnTheLastSheetPrintsItOnceAndLeaves) {
  StartMachine("<PgDn><PgDn><F2>");
  SetMargin(3);
  WriteFile("T.TXT", kThreeSheets);
  ASSERT_EQ(View("T.TXT", 4), 0);
  EXPECT_EQ(PrinterText(), "    Third\r\n   end\r\n");
}

TEST_F(PageViewTest, PagingStopsAtTheFirstSheetAndLeavesAfterTheLast) {
  StartMachine("<PgUp><Up><Down><PgDn><PgUp><PgDn><PgDn>");
  WriteFile("T.TXT", kThreeSheets);
  ASSERT_EQ(View("T.TXT", 4), 0);  // PgDn on sheet 3 leaves the view
  EXPECT_EQ(TextReader.CurrentPage, 3);
  EXPECT_EQ(PrinterText(), "");
}

struct NumberCase {
  int first_sheet;
  std::string printed;
  const char* first_label;
};

TEST_F(PageViewTest, NumberLineCarriesTheSheetNumber) {
  const std::string before = " " + std::string(26, ' ');  // margin, 26 blanks
  const std::string kSheetOne = " a\r\n b\r\n c\r\n d\r\n e\r\n";
  const std::vector<NumberCase> cases = {
      // Sheet 1 carries no number line when numbers start at 1.
      {1, kSheetOne + "\f" + before + "  - 2 -\r\n f\r\n", " Лист    1 "},
      {5, before + "  - 5 -\r\n" + kSheetOne + "\f" + before + "  - 6 -\r\n f\r\n", " Лист    5 "},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.first_sheet);
    StartMachine("<F2>");
    SetMargin(1);
    PrintSettings.PageNumbering = 2;
    PrintSettings.PageNumberOffset = c.first_sheet - 1;
    WriteFile("T.TXT", CrLfLines({"a", "b", "c", "d", "e"}) + "f");
    std::string label;
    ASSERT_EQ(scripted::Run([&] {
                FileName = "T.TXT";
                PrintSettings.LinesPerSheet = 5;
                OpenTextFile();
                ShowPage(1);
                label = SheetLabel();
                PageView();
              }),
              0);
    EXPECT_EQ(PrinterText(), c.printed);
    EXPECT_EQ(label, c.first_label);
  }
}

TEST_F(PageViewTest, SheetNumbersBeyond32767AreShownAndPrintedWhole) {
  std::string keys;
  for (int i = 0; i < 768; ++i) keys += "<PgDn>";
  StartMachine(keys + "<F10><Idle>");
  PrintSettings.PageNumbering = 2;
  PrintSettings.PageNumberOffset = 31999;  // the first sheet is 32000
  std::string text;
  for (int sheet = 0; sheet < 770; ++sheet) text += CrLfLines({"a", "b", "c", "d", "e"});
  WriteFile("T.TXT", text);
  ASSERT_EQ(View("T.TXT", 5), scripted::kScriptExhausted);
  EXPECT_EQ(PrinterText(), std::string(26, ' ') + "  - 32768 -\r\na\r\nb\r\nc\r\nd\r\ne\r\n\f");
  // Five digits grow the label to the left; it ends where four do.
  EXPECT_EQ(SheetLabel(69), " Лист 32769 ");
}

struct SearchCase {
  const char* name;
  std::string keys;  // typed on sheet 2
  int first_sheet;
  std::int64_t shown;
};

class SheetSearchTest : public PageViewTest, public ::testing::WithParamInterface<SearchCase> {};

TEST_P(SheetSearchTest, ShowsTheSheetAsked) {
  StartMachine("<PgDn>" + GetParam().keys);
  PrintSettings.PageNumberOffset = GetParam().first_sheet - 1;
  WriteFile("T.TXT", CrLfLines({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13",
                                "14", "15", "16", "17", "18", "19"}) +
                         "20");
  ASSERT_EQ(View("T.TXT", 5), scripted::kScriptExhausted);
  EXPECT_EQ(TextReader.CurrentPage, GetParam().shown);
  const std::string number = std::to_string(GetParam().shown + GetParam().first_sheet - 1);
  EXPECT_EQ(SheetLabel(), " Лист " + std::string(4 - number.size(), ' ') + number + " ");
}

INSTANTIATE_TEST_SUITE_P(
    Entries, SheetSearchTest,
    ::testing::Values(SearchCase{"EscStaysOnTheSheet", "+<Esc>", 1, 2},
                      SearchCase{"ZeroGivesTheFirst", "+0<Enter>", 1, 1},
                      SearchCase{"EmptyGivesTheFirst", "+<Enter>", 1, 1},
                      SearchCase{"KnownSheet", "+1<Enter>", 1, 1},
                      SearchCase{"SheetNotYetSeen", "+3<Enter>", 1, 3},
                      SearchCase{"BeyondTheEndGivesTheLast", "+9999", 1, 4},
                      SearchCase{"BeyondTheEndFromTheLast", "<PgDn><PgDn>+9999", 1, 4},
                      SearchCase{"NegativeGivesTheFirst", "+-5<Enter>", 1, 1},
                      SearchCase{"BelowTheFirstNumberGivesTheFirst", "+5<Enter>", 11, 1},
                      SearchCase{"NumberedFromEleven", "+13<Enter>", 11, 3},
                      SearchCase{"EscWithNumbersFromEleven", "+12<Esc>", 11, 2}),
    [](const auto& test) { return std::string(test.param.name); });

// Sheets numbered from 32000: the "+" field takes five digits, and covers the
// whole of a five-digit label's number.
TEST_F(PageViewTest, SearchFieldTakesTheDigitsOfTheHighestSheet) {
  struct Case {
    const char* name;
    std::string keys;  // typed on sheet 2
    std::int64_t shown;
    std::string label;  // from column 69, as the script ends
  };
  const Case cases[] = {
      {"five digits typed", "+32003<Enter>", 4, " Лист 32003 "},
      {"the field open on the label", "+", 2, " Лист       "},
      {"a digit typed", "+4", 2, " Лист 4     "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartMachine("<PgDn>" + c.keys);
    PrintSettings.PageNumberOffset = 31999;
    WriteFile("T.TXT", CrLfLines({"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                                  "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"}));
    ASSERT_EQ(View("T.TXT", 5), scripted::kScriptExhausted);
    EXPECT_EQ(TextReader.CurrentPage, c.shown);
    EXPECT_EQ(SheetLabel(69), c.label);
  }
}

// The search finds the sheets paging finds: past a NUL byte, and up to the
// last sheet that holds a line of a text ending with a full sheet, which
// shows the last-sheet banner.
TEST_F(PageViewTest, SearchEndsWhereTheTextDoes) {
  struct Case {
    const char* name;
    std::string text;
    std::string keys;
    std::int64_t shown;
    bool last;
  };
  const std::string twenty =
      CrLfLines({"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
                 "11", "12", "13", "14", "15", "16", "17", "18", "19", "20"});
  std::string nul = twenty;
  nul.insert(nul.find("7"), 1, '\0');
  const Case cases[] = {
      {"past a NUL byte", nul, "+3<Enter>", 3, false},
      {"a full last sheet", twenty, "+9999", 4, true},
      {"paging onto a full last sheet", twenty, "<PgDn><PgDn><PgDn>", 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartMachine(c.keys);
    WriteFile("T.TXT", c.text);
    ASSERT_EQ(View("T.TXT", 5), scripted::kScriptExhausted);
    EXPECT_EQ(TextReader.CurrentPage, c.shown);
    EXPECT_EQ(scripted::ScreenRow(24).find("П О С Л Е Д Н И Й") != std::string::npos, c.last);
  }
}

TEST_F(PageViewTest, SearchWithEscStaysOnASheetBeyondTheSearchLimit) {
  // Every line begins a sheet: 16010 sheets, paged to sheet 16005.
  std::string text;
  for (int sheet = 0; sheet < 16010; ++sheet) text += "+\r\n";
  std::string keys;
  for (int i = 0; i < 16004; ++i) keys += "<PgDn>";
  StartMachine(keys + "+<Esc>");
  WriteFile("T.TXT", text);
  ASSERT_EQ(View("T.TXT", 5), scripted::kScriptExhausted);
  EXPECT_EQ(TextReader.CurrentPage, 16005);
  EXPECT_EQ(SheetLabel(69), " Лист 16005 ");
}

struct AnswerCase {
  std::string key;
  bool stops;
};

TEST_F(PageViewTest, StopQuestionIsAnsweredByCharacterCode) {
  const std::vector<AnswerCase> cases = {
      {"Д", true},
      {"д", true},
      {"L", true},
      {"l", true},
      {"Н", false},
      {"н", false},
      {"Y", false},
      {"y", false},
      {"H", false},
      {"h", false},
      {"Р", false},
      {"р", false},
      // The Up arrow: its zero is no answer, its scan code 72 is "H".
      {"<Up>", false},
      {"zД", true},  // other keys are ignored
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.key);
    // A key pressed while the first line prints.
    StartMachine("<F10>x<Idle>" + c.key + "<Idle>");
    WriteFile("T.TXT", kSevenLines);
    ASSERT_EQ(View("T.TXT", 5), scripted::kScriptExhausted);
    if (c.stops) {
      EXPECT_EQ(PrinterText(), "l1\r\n");  // no form feed
      EXPECT_EQ(TextReader.CurrentPage, 1);
      EXPECT_EQ(scripted::Delays(), std::vector<int>{4000});
      // The screen is back as it was.
      EXPECT_EQ(scripted::ScreenRow(11), "║" + Row("", 77) + "║ ");
    } else {
      EXPECT_EQ(PrinterText(), "l1\r\nl2\r\nl3\r\nl4\r\nl5\r\n\f");
      EXPECT_EQ(TextReader.CurrentPage, 2);
      EXPECT_TRUE(scripted::Delays().empty());
    }
  }
}

TEST_F(PageViewTest, StopQuestionBox) {
  StartMachine("<F10>x");
  WriteFile("T.TXT", kSevenLines);
  ASSERT_EQ(View("T.TXT", 5), scripted::kScriptExhausted);
  const std::vector<std::string> expected = {
      "╔══════════════════════════════╗",
      "║   Прекратить печать ? (Д/Н)  ║",
      "╚══════════════════════════════╝",
  };
  for (int row = 10; row <= 12; ++row) {
    std::string text;
    for (int column = 24; column < 56; ++column)
      platform::AppendUtf8(text, platform::Cp866ToUnicode(scripted::CharAt(column, row)));
    EXPECT_EQ(text, expected[row - 10]);
    EXPECT_EQ(scripted::AttributeAt(24, row), AttributeOf(10));
  }
}

TEST_F(PageViewTest, StoppingAPrintToEndRunStaysOnTheSheet) {
  StartMachine("<F2>x<Idle>д<Idle>");
  WriteFile("T.TXT", kSevenLines);
  ASSERT_EQ(View("T.TXT", 5), scripted::kScriptExhausted);  // waits for a key
  EXPECT_EQ(PrinterText(), "l1\r\n");
  EXPECT_EQ(RunFlags.PrintToEnd, 0);
  EXPECT_EQ(TextReader.CurrentPage, 1);
}

TEST_F(PageViewTest, HelpComesBackToTheSameSheet) {
  StartMachine("<PgDn><F1><Space><Idle>");
  WriteFile("T.TXT", kSevenLines);
  ASSERT_EQ(View("T.TXT", 5), scripted::kScriptExhausted);
  EXPECT_EQ(TextReader.CurrentPage, 2);
  EXPECT_EQ(scripted::ScreenRow(2), "║" + Row("l6", 77) + "║ ");
}

}  // namespace
}  // namespace reader_test
