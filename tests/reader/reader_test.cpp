#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/keyboard.h"
#include "tests/support/reader_fixture.h"

namespace reader_test {
namespace {

// Byte i of a test text without line ends: letters in turn, so that a wrong
// position shows as a wrong letter.
std::string Letters(std::size_t count, std::size_t first = 0) {
  std::string text;
  for (std::size_t i = first; i < first + count; ++i)
    text.push_back(static_cast<char>('a' + i % 26));
  return text;
}

// Every line ReadTextLine gives from the start to the end of the text.
std::vector<std::string> AllLines() {
  std::vector<std::string> lines;
  TextReader.EndOfText = 0;
  while (!TextReader.EndOfText) {
    ReadTextLine();
    lines.push_back(TextReader.CurrentLine);
  }
  return lines;
}

using ReaderTest = ReaderFixture;

TEST_F(ReaderTest, LongLineWithoutLineEndsIsCutAt255AndSplitAt600) {
  const std::string text = Letters(5000);
  WriteFile("LONG.TXT", text);
  ASSERT_EQ(Open("LONG.TXT"), 0);

  ReadTextLine();
  EXPECT_EQ(TextReader.CurrentLine, text.substr(0, 255));
  EXPECT_EQ(TextReader.ReadBlock, 0u);
  EXPECT_EQ(TextReader.ReadOffset, 601);  // the next line starts at the 601st byte
  ReadTextLine();
  EXPECT_EQ(TextReader.CurrentLine, text.substr(600, 255));

  // 600 per read: eight reads take 4800 bytes, the ninth the last 200 and
  // finds the end.
  std::vector<std::string> rest = AllLines();
  ASSERT_EQ(rest.size(), 7u);
  EXPECT_EQ(rest.back(), text.substr(4800, 200));
}

struct ReadCase {
  const char* name;
  std::string text;
  std::vector<std::string> lines;  // every read; the last one finds the end
};

class ReadLinesTest : public ReaderFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadLinesTest, GivesTheLinesOfTheText) {
  WriteFile("T.TXT", GetParam().text);
  ASSERT_EQ(Open("T.TXT"), 0);
  EXPECT_EQ(AllLines(), GetParam().lines);
}

// 40 lines of 98 letters and CR LF: 4000 bytes.
std::string Lines4000() {
  std::string text;
  for (int i = 0; i < 40; ++i) text += std::string(98, 'x') + "\r\n";
  return text;
}
std::vector<std::string> Lines4000Read() {
  return std::vector<std::string>(40, std::string(98, 'x'));
}

std::vector<std::string> Then(std::vector<std::string> lines,
                              const std::vector<std::string>& more) {
  lines.insert(lines.end(), more.begin(), more.end());
  return lines;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadLinesTest,
    ::testing::Values(
        ReadCase{"ThreeLetters", "abc", {"abc"}}, ReadCase{"EndsWithCrLf", "abc\r\n", {"abc", ""}},
        // CR LF and LF CR are one line end each; a lone CR or LF is one by
        // itself, so that two of them have an empty line between.
        ReadCase{"LoneLineEnds", "a\nb\rcd", {"a", "b", "cd"}},
        ReadCase{"LfLfAndCrCrHoldAnEmptyLine", "a\n\nb\r\rc", {"a", "", "b", "", "c"}},
        ReadCase{"PairsInEitherOrder",
                 "a\r\nb\n\rc\r\n\r\nd\n\r\n\re",
                 {"a", "b", "c", "", "d", "", "e"}},
        ReadCase{"PairAfterALoneEnd", "a\r\r\nb\n\n\rc", {"a", "", "b", "", "c"}},
        ReadCase{"EndsWithLoneLf", "abc\n", {"abc", ""}},
        ReadCase{"ExactlySixHundredThenEmpty",
                 std::string(600, 'y') + "\r\nz",
                 {std::string(255, 'y'), "", "z"}},
        ReadCase{
            "ZeroBytesAreText", std::string("a\0b\r\n", 5) + "c", {std::string("a\0b", 3), "c"}},
        ReadCase{"EndMarkInTheLastBlockEndsTheText",
                 "ab\r\ncd\x1A"
                 "ef\r\n",
                 {"ab", "cd"}},
        ReadCase{"EndMarkBeforeTheLastBlockIsText",
                 "a\x1A"
                 "b\r\n" +
                     std::string(4200, '\n') + "z",
                 Then({"a\x1A"
                       "b"},
                      Then(std::vector<std::string>(4200, ""), {"z"}))},
        ReadCase{"CrLfInsideTheFirstBlock", Lines4000() + std::string(94, 'q') + "\r\nnext\r\nlast",
                 Then(Lines4000Read(), {std::string(94, 'q'), "next", "last"})},
        ReadCase{"CrLfAcrossTheBlockBoundary",
                 Lines4000() + std::string(95, 'q') + "\r\nnext\r\nlast",
                 Then(Lines4000Read(), {std::string(95, 'q'), "next", "last"})},
        ReadCase{"CrLfInTheSecondBlock", Lines4000() + std::string(96, 'q') + "\r\nnext\r\nlast",
                 Then(Lines4000Read(), {std::string(96, 'q'), "next", "last"})},
        // A lone line end as the block's last byte, with the next block
        // starting with a text byte or a line end of the other kind.
        ReadCase{"LoneLfAtTheBlockEnd", Lines4000() + std::string(95, 'q') + "\nnext",
                 Then(Lines4000Read(), {std::string(95, 'q'), "next"})},
        ReadCase{"LfCrAcrossTheBlockBoundary", Lines4000() + std::string(95, 'q') + "\n\rnext",
                 Then(Lines4000Read(), {std::string(95, 'q'), "next"})},
        ReadCase{"LfLfAcrossTheBlockBoundary", Lines4000() + std::string(95, 'q') + "\n\nnext",
                 Then(Lines4000Read(), {std::string(95, 'q'), "", "next"})},
        // 166 reads of 600 bytes, then 400 and the line end.
        ReadCase{"LineOfAHundredThousandBytes", std::string(100000, 'a') + "\r\nz",
                 Then(std::vector<std::string>(167, std::string(255, 'a')), {"z"})},
        // The last line end is the last two bytes of the block: the line keeps
        // its text, and only the next read finds the end.
        ReadCase{"FileOf4096EndingWithCrLf", Lines4000() + std::string(94, 'q') + "\r\n",
                 Then(Lines4000Read(), {std::string(94, 'q'), ""})},
        // 8192 bytes without a line end: thirteen reads of 600, and one of
        // 392 that runs into the file's end and finds the end with it.
        ReadCase{"TwoBlocksWithoutLineEnds", Letters(8192),
                 Then(
                     [] {
                       std::vector<std::string> lines;
                       for (int i = 0; i < 13; ++i) lines.push_back(Letters(255, i * 600));
                       return lines;
                     }(),
                     {Letters(255, 7800)})}),
    [](const auto& test) { return std::string(test.param.name); });

struct PageCase {
  const char* name;
  std::string text;
  std::vector<std::vector<std::string>> pages;  // the last ends with the closing line
};

class PagesTest : public ReaderFixture, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PagesTest, CutsTheTextIntoPages) {
  WriteFile("T.TXT", GetParam().text);
  ASSERT_EQ(Open("T.TXT", 5), 0);
  std::vector<std::vector<std::string>> pages;
  for (std::int64_t page = 1; page <= 20; ++page) {
    pages.push_back(PageText(page));
    if (TextReader.EndOfText) break;
  }
  EXPECT_EQ(pages, GetParam().pages);
}

const std::string B = BottomBorder();

INSTANTIATE_TEST_SUITE_P(
    Texts, PagesTest,
    ::testing::Values(
        PageCase{"ThreeLetters", "abc", {{"abc", B}}},
        PageCase{"EmptyLinesShowAsBlanks", "a\r\n\r\nb\r\n", {{"a", " ", "b", " ", B}}},
        PageCase{"LfTextAsCrLfText", "a\n\nb\n", {{"a", " ", "b", " ", B}}},
        PageCase{"BreakAfterALoneLineEnd", "a\n+b\rc\r\fd", {{"a"}, {" b", "c"}, {" d", B}}},
        PageCase{"BreakOnTheFirstLineIsABlank", "+abc\r\n\fdef", {{" abc"}, {" def", B}}},
        PageCase{"PlusOnTheSecondLineOfTheFile", "a\r\n+b\r\nc", {{"a"}, {" b", "c", B}}},
        PageCase{"FormFeedLaterOnThePage", "a\r\nb\r\n\fc", {{"a", "b"}, {" c", B}}},
        PageCase{"FullPageThenOneLine",
                 CrLfLines({"1", "2", "3", "4", "5"}) + "6",
                 {{"1", "2", "3", "4", "5"}, {"6", B}}},
        // The empty record after the last line end opens no page of its
        // own; on a page with room it stays, as a blank line.
        PageCase{"FullPageEndingTheText",
                 CrLfLines({"1", "2", "3", "4", "5"}),
                 {{"1", "2", "3", "4", "5", B}}},
        PageCase{"FullPageEndingAnLfText", "1\n2\n3\n4\n5\n", {{"1", "2", "3", "4", "5", B}}},
        PageCase{"FullPageThenTheEndMark",
                 CrLfLines({"1", "2", "3", "4", "5"}) + "\x1A",
                 {{"1", "2", "3", "4", "5", B}}},
        PageCase{"PageWithRoomKeepsTheBlankLine",
                 CrLfLines({"1", "2", "3", "4"}),
                 {{"1", "2", "3", "4", " ", B}}},
        PageCase{"TwoFullPagesEndingTheText",
                 CrLfLines(std::vector<std::string>(10, "x")),
                 {std::vector<std::string>(5, "x"), {"x", "x", "x", "x", "x", B}}},
        PageCase{"BreakCharactersInsideALineDoNothing", "a+b\fc\r\nd", {{"a+b\fc", "d", B}}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ReaderTest, PagingBackAndForthGivesTheSamePages) {
  WriteFile("T.TXT", CrLfLines(NumberedLines(20)));
  ASSERT_EQ(Open("T.TXT", 5), 0);
  const auto page1 = PageText(1);
  const auto page2 = PageText(2);
  const auto page3 = PageText(3);
  EXPECT_EQ(page3.front(), "line11");
  EXPECT_EQ(PageText(1), page1);
  EXPECT_EQ(PageText(2), page2);
  EXPECT_EQ(PageText(3), page3);
  EXPECT_EQ(TextReader.KnownPages, 3);
  EXPECT_EQ(TextReader.CurrentPage, 3);
}

TEST_F(ReaderTest, GoingBackToAKnownPageCostsOneSeekAndOneRead) {
  // 202 bytes a line, 1010 a page: page 6 (bytes 5050..6059) lies inside
  // block 1, page 2 inside block 0.
  WriteFile("T.TXT", CrLfLines(NumberedLines(60, 200)));
  ASSERT_EQ(Open("T.TXT", 5), 0);
  std::vector<std::vector<std::string>> first;
  for (int page = 1; page <= 12; ++page) first.push_back(PageText(page));

  for (int page : {2, 6}) {
    SCOPED_TRACE(page);
    const std::uint64_t reads = platform::dos::ReadCalls();
    const std::uint64_t seeks = platform::dos::SeekCalls();
    EXPECT_EQ(PageText(page), first[page - 1]);
    EXPECT_EQ(platform::dos::ReadCalls() - reads, 1u);
    EXPECT_EQ(platform::dos::SeekCalls() - seeks, 1u);
  }
  // The block is still held: no file access at all.
  const std::uint64_t reads = platform::dos::ReadCalls();
  EXPECT_EQ(PageText(6), first[5]);
  EXPECT_EQ(platform::dos::ReadCalls(), reads);
}

TEST_F(ReaderTest, SkipFindsThePagesThatPagingFinds) {
  WriteFile("T.TXT", CrLfLines(NumberedLines(23)) + "+new sheet\r\nlast");
  ASSERT_EQ(Open("T.TXT", 5), 0);
  std::vector<TextPosition> paged;
  for (int page = 1; page <= 6; ++page) {
    LoadPage(page);
    paged.push_back(TextReader.PageTable[page]);
  }

  ASSERT_EQ(Open("T.TXT", 5), 0);
  PrintSettings.PageNumberOffset = 10;
  LoadPage(1);
  SkipToPage(6);
  EXPECT_EQ(TextReader.CurrentPage, 5);  // the caller loads page 6
  EXPECT_EQ(TextReader.KnownPages, 6);
  EXPECT_EQ(TextReader.EndOfText, 0);
  for (int page = 1; page <= 6; ++page)
    EXPECT_EQ(TextReader.PageTable[page], paged[page - 1]) << page;
  EXPECT_EQ(PageText(6), (std::vector<std::string>{" new sheet", "last", B}));

  // The wait message and the number of the last sheet looked for.
  EXPECT_EQ(scripted::ScreenRow(12), std::string(22, ' ') +
                                         "П О Д О Ж Д И Т Е   Н Е М Н О Г О . . . " +
                                         std::string(8, ' ') + "Лист   16 ");
}

TEST_F(ReaderTest, SkipBeyondTheEndLeavesTheLastPageToLoad) {
  // 18 lines end on page 4; 20 lines and their line end end on page 4 too,
  // as paging finds it: the empty record after them opens no page.
  for (const auto& [lines, last_page] : {std::pair{18, 4}, std::pair{20, 4}, std::pair{21, 5}}) {
    SCOPED_TRACE(lines);
    WriteFile("T.TXT", CrLfLines(NumberedLines(lines)));
    ASSERT_EQ(Open("T.TXT", 5), 0);
    LoadPage(1);
    SkipToPage(kSearchPageLimit);
    EXPECT_EQ(TextReader.CurrentPage + 1, last_page);
    const auto last = PageText(TextReader.CurrentPage + 1);
    EXPECT_TRUE(TextReader.EndOfText);
    EXPECT_EQ(last.back(), B);
  }
}

TEST_F(ReaderTest, SkipTakesAZeroByteAsText) {
  // A zero byte in the last block, on page 2 of 3: the search goes on past
  // it to page 3, as paging does.
  WriteFile("T.TXT",
            CrLfLines(NumberedLines(6)) + std::string("7\0x\r\n", 5) + CrLfLines(NumberedLines(5)));
  ASSERT_EQ(Open("T.TXT", 5), 0);
  LoadPage(1);
  SkipToPage(3);
  EXPECT_EQ(TextReader.CurrentPage + 1, 3);
  EXPECT_EQ(PageText(3).front(), "line4.");
  EXPECT_EQ(PageText(2)[1], std::string("7\0x", 3));
}

TEST_F(ReaderTest, PagingGoesOnPastTheSearchLimit) {
  // 16005 pages of five one-letter lines.
  std::string text;
  for (int page = 1; page <= 16005; ++page) text += CrLfLines({"a", "b", "c", "d", "e"});
  text.resize(text.size() - 2);
  WriteFile("T.TXT", text);
  ASSERT_EQ(Open("T.TXT", 5), 0);
  std::int64_t page = 0;
  do LoadPage(++page);
  while (!TextReader.EndOfText && page < 17000);
  EXPECT_EQ(page, 16005);
  EXPECT_EQ(TextReader.KnownPages, 16005);
  EXPECT_EQ(PageText(16001), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_EQ(PageText(16005), (std::vector<std::string>{"a", "b", "c", "d", "e", B}));
}

TEST_F(ReaderTest, FileBeyondFourGigabytesPagesToItsEnd) {
  // A sparse file of 5 GB whose last bytes are text. Block numbers above
  // 65535 and a size above 32 bits must not wrap.
  const std::uint64_t tail_start = 5ull << 30;  // a block boundary
  const std::string tail = "tail one\r\n+tail two\r\nend";
  {
    std::ofstream out(HostPath("BIG.TXT"), std::ios::binary);
    out.seekp(static_cast<std::streamoff>(tail_start));
    out.write(tail.data(), static_cast<std::streamsize>(tail.size()));
  }
  ASSERT_EQ(Open("BIG.TXT", 5), 0);
  EXPECT_EQ(TextReader.FileSize, tail_start + tail.size());
  EXPECT_EQ(TextReader.LastBlock, tail_start / 4096);

  // Page 2 is known to start at the tail, as if paging had found it.
  TextReader.PageTable.resize(3);
  TextReader.PageContexts.resize(3);
  TextReader.PageTable[2] = {tail_start / 4096, 1};
  TextReader.KnownPages = 2;
  EXPECT_EQ(PageText(2), (std::vector<std::string>{"tail one"}));
  EXPECT_EQ(PageText(3), (std::vector<std::string>{" tail two", "end", B}));
  EXPECT_EQ(TextReader.PageTable[3], (TextPosition{tail_start / 4096, 11}));
  std::filesystem::remove(HostPath("BIG.TXT"));
}

TEST_F(ReaderTest, IoErrorWhilePositioningEndsTheProgramWithItsNumber) {
  WriteFile("T.TXT", CrLfLines(NumberedLines(60, 200)));
  ASSERT_EQ(Open("T.TXT", 5), 0);
  for (int page = 1; page <= 8; ++page) LoadPage(page);
  platform::dos::Close(TextReader.TextFile);  // the handle is no longer valid
  EXPECT_EQ(scripted::Run([] { LoadPage(1); }), 6);
  TextReader.TextFile = platform::dos::kNoHandle;
}

// Opening.

const std::vector<std::string> kNotFoundBox = {
    "╔════════════════════════════════════════════════╗",
    "║                                                ║",
    "║   файл NOSUCH.TXT на устройстве C: не найден   ║",
    "║                                                ║",
    "║                Нажмите пробел                  ║",
    "║                                                ║",
    "╚════════════════════════════════════════════════╝",
};

std::vector<std::string> BoxRows() {
  std::vector<std::string> rows;
  for (int row = 9; row <= 15; ++row) {
    std::string text;
    for (int column = 15; column < 65; ++column)
      platform::AppendUtf8(text, platform::Cp866ToUnicode(scripted::CharAt(column, row)));
    rows.push_back(text);
  }
  return rows;
}

TEST_F(ReaderTest, MissingFileShowsItsBoxAndForgetsTheChoice) {
  StartMachine("<F1>");
  DeviceTable[1].ListColumn = 3;
  DeviceTable[1].ListRow = 7;
  DeviceTable[1].ListTop = 20;
  DeviceTable[1].ChosenFile = "NOSUCH.TXT";
  // The key is read, both halves of it: nothing is left for the main menu.
  ASSERT_EQ(scripted::Run([] {
              FileName = "NOSUCH.TXT";
              OpenTextFile();
              EXPECT_FALSE(platform::KeyPressed());
            }),
            0);
  EXPECT_EQ(BoxRows(), kNotFoundBox);
  EXPECT_EQ(scripted::AttributeAt(15, 9), AttributeOf(9));
  EXPECT_EQ(RunFlags.AbortFlag, 1);
  EXPECT_EQ(FileName, "");
  EXPECT_EQ(DeviceTable[1].ListColumn, 1);
  EXPECT_EQ(DeviceTable[1].ListRow, 1);
  EXPECT_EQ(DeviceTable[1].ListTop, 1);
  EXPECT_EQ(DeviceTable[1].ChosenFile, "");
}

TEST_F(ReaderTest, LongNameIsCutInsideTheBox) {
  StartMachine("<Space>");
  ASSERT_EQ(Open("A_RATHER_LONG_NAME_FROM_THE_HOST.TXT"), 0);
  EXPECT_EQ(BoxRows()[2], "║   файл A_RATHER_LONG_NAME_FROM_THE_HOST.TXT на ║");
}

TEST_F(ReaderTest, UnopenableEntriesShowTheBox) {
  // A directory, and a file removed after it was listed.
  StartMachine("<Space><Space>");
  std::filesystem::create_directory(HostPath("NOSUCH.TXT"));
  ASSERT_EQ(Open("NOSUCH.TXT"), 0);
  EXPECT_EQ(BoxRows(), kNotFoundBox);
  EXPECT_EQ(RunFlags.AbortFlag, 1);

  std::filesystem::remove(HostPath("NOSUCH.TXT"));
  WriteFile("NOSUCH.TXT", "text");
  FileName = "NOSUCH.TXT";
  std::filesystem::remove(HostPath("NOSUCH.TXT"));
  ASSERT_EQ(scripted::Run([] { OpenTextFile(); }), 0);
  EXPECT_EQ(BoxRows(), kNotFoundBox);
  EXPECT_EQ(TextReader.TextFile, platform::dos::kNoHandle);
}

TEST_F(ReaderTest, AnEmptyFileIsRefusedSilently) {
  StartMachine("");  // no key is asked for
  WriteFile("SMALL.TXT", "");
  ASSERT_EQ(Open("SMALL.TXT"), 0);
  EXPECT_EQ(RunFlags.AbortFlag, 1);
  EXPECT_EQ(FileName, "SMALL.TXT");
  EXPECT_EQ(TextReader.TextFile, platform::dos::kNoHandle);
  EXPECT_EQ(scripted::ScreenRow(11), std::string(80, ' '));
}

TEST_F(ReaderTest, AFileOfOneByteIsItsOneCharacter) {
  WriteFile("ONE.TXT", "x");
  ASSERT_EQ(Open("ONE.TXT"), 0);
  EXPECT_EQ(RunFlags.AbortFlag, 0);
  EXPECT_EQ(PageText(1), (std::vector<std::string>{"x", B}));
}

TEST_F(ReaderTest, ATextInAnotherEncodingIsConvertedWithTheWaitMessage) {
  // "Съешь ещё" in UTF-8, LF line ends; the message stays until the view
  // clears the screen.
  std::string text;
  for (int i = 0; i < 28; ++i)
    text += "\xD0\xA1\xD1\x8A\xD0\xB5\xD1\x88\xD1\x8C \xD0\xB5\xD1\x89\xD1\x91\n";
  WriteFile("UTF8.TXT", text);
  ASSERT_EQ(Open("UTF8.TXT", 5), 0);
  EXPECT_EQ(
      scripted::ScreenRow(12),
      std::string(22, ' ') + "П О Д О Ж Д И Т Е   Н Е М Н О Г О . . . " + std::string(18, ' '));
  const std::string line = Cp("Съешь ещё");
  EXPECT_EQ(PageText(1), std::vector<std::string>(5, line));
  LoadPage(1);
  SkipToPage(kSearchPageLimit);
  EXPECT_EQ(PageText(TextReader.CurrentPage + 1),
            (std::vector<std::string>{line, line, line, " ", B}));

  // A text in code page 866 shows no message.
  StartMachine("");
  WriteFile("CP866.TXT", CrLfLines({line}));
  ASSERT_EQ(Open("CP866.TXT", 5), 0);
  EXPECT_EQ(scripted::ScreenRow(12), std::string(80, ' '));
}

}  // namespace
}  // namespace reader_test

namespace reader_test {
namespace {

// The "+" search must find exactly the sheet starts that paging finds
// wherever no line is split for its length.
class SearchAgreementTest : public ReaderTest {
 protected:
  // Pages the file to its end, then searches it from its first sheet.
  void ExpectSearchFindsPagedSheets(const std::string& name, int lines_per_sheet,
                                    const std::string& context) {
    ASSERT_EQ(Open(name, lines_per_sheet), 0);
    std::int64_t pages = 0;
    do LoadPage(++pages);
    while (!TextReader.EndOfText);
    const auto paged = TextReader.PageTable;
    paged_sheets = pages;

    ASSERT_EQ(Open(name, lines_per_sheet), 0);
    LoadPage(1);
    SkipToPage(kSearchPageLimit);
    ASSERT_EQ(TextReader.CurrentPage + 1, pages) << context;
    for (std::int64_t page = 1; page <= pages; ++page) {
      ASSERT_EQ(TextReader.PageTable[static_cast<std::size_t>(page)],
                paged[static_cast<std::size_t>(page)])
          << context << ", sheet " << page;
    }
  }
  std::int64_t paged_sheets = 0;
};

// The search scans whole blocks at a time: over many blocks, with line ends of
// every kind falling on and across block boundaries and sheet breaks between
// them.
TEST_F(SearchAgreementTest, OverManyBlocks) {
  std::uint32_t seed = 12345;
  const auto next = [&seed](std::uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  std::string text;
  while (text.size() < 60000) {
    const std::uint32_t kind = next(20);
    std::string line(next(kind == 0 ? 590 : 90), 'x');
    if (!line.empty() && kind == 1) line[0] = '+';
    if (!line.empty() && kind == 2) line[0] = '\f';
    static const char* const kEnds[] = {"\r\n", "\n\n", "\r\r", "\n\r", "\n", "\r"};
    text += line + kEnds[next(6)];
  }
  text += "last";
  WriteFile("T.TXT", text);
  ExpectSearchFindsPagedSheets("T.TXT", 7, "many blocks");
  EXPECT_GT(paged_sheets, 100);
}

// Texts that end with a full page, in files of any size (multiples of the
// block among them), and zero bytes anywhere: the search ends on the page
// where paging ends.
TEST_F(SearchAgreementTest, ForTextsEndingWithAFullPageAndZeroBytes) {
  const std::string line510 = std::string(510, 'x') + "\r\n";
  struct Case {
    const char* name;
    std::string text;
    int lines_per_sheet;
    std::int64_t sheets;
  };
  const std::vector<Case> cases = {
      {"CrLf", CrLfLines(NumberedLines(10)), 5, 2},
      {"Lf", "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n", 5, 2},
      {"EndMark", CrLfLines(NumberedLines(10)) + "\x1A", 5, 2},
      {"OneBlock",
       [&] {
         std::string t;
         for (int i = 0; i < 8; ++i) t += line510;
         return t;
       }(),
       8, 1},
      {"TwoBlocks",
       [&] {
         std::string t;
         for (int i = 0; i < 16; ++i) t += line510;
         return t;
       }(),
       8, 2},
      {"ZeroBytes", std::string("a\0\r\n\0\r\nb\0c\r\n", 11) + CrLfLines(NumberedLines(8)), 5, 3},
      {"ZeroBytesBeforeTheLastBlock",
       std::string(3, '\0') + "\r\n" + CrLfLines(NumberedLines(900)) + std::string("\0\0\r\n", 4),
       7, 129},
  };
  for (const Case& c : cases) {
    WriteFile("E.TXT", c.text);
    ExpectSearchFindsPagedSheets("E.TXT", c.lines_per_sheet, c.name);
    EXPECT_EQ(paged_sheets, c.sheets) << c.name;
    if (HasFatalFailure()) return;
  }
}

// The search takes the line ends of 64 bytes at once and leaves a line end
// whose pair reaches over a block's end to the byte-wise walk: a line end on
// every offset around the stretches' edges and the block's end, of every
// kind, followed by a line that opens a sheet.
TEST_F(SearchAgreementTest, ForLineEndsAtEveryBorderOffset) {
  static const char* const kEnds[] = {"\r\n", "\n\r", "\n\n", "\r\r",   "\nx",
                                      "\rx",  "\n+",  "\r\f", "\r\n\r", "\n\r\n"};
  std::vector<std::size_t> offsets;
  for (std::size_t at = 60; at <= 68; ++at) offsets.push_back(at);
  for (std::size_t at = 4086; at <= 4100; ++at) offsets.push_back(at);
  for (const std::size_t at : offsets) {
    for (const char* end : kEnds) {
      // Short lines up to the line end at `at`: paging splits no line for length.
      std::string text;
      while (at - text.size() > 80) text += std::string(70, 'x') + "\r\n";
      text += std::string(at - text.size(), 'x') + end + "+sheet\r\n";
      for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\r\n";
      while (text.size() < 3 * 4096) text += std::string(70, 'y') + "\r\n";
      text += "end";
      WriteFile("B.TXT", text);
      ExpectSearchFindsPagedSheets("B.TXT", 5, "line end at " + std::to_string(at));
      if (HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace reader_test
