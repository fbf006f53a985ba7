// The opening of a text for printing: the printer prepared, then the text
// opened by the reader.
#include "core/opening.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/dos.h"
#include "printer/print_line.h"
#include "tests/support/reader_fixture.h"

namespace reader_test {
namespace {

const std::string B = BottomBorder();

class OpeningTest : public ReaderFixture {
 protected:
  int OpenToPrint(const std::string& name, int lines_per_page = 5) {
    FileName = name;
    PrintSettings.LinesPerSheet = static_cast<std::int16_t>(lines_per_page);
    return scripted::Run([] { OpenTextToPrint(); });
  }
};

TEST_F(OpeningTest, OpeningStartsAFreshIndex) {
  WriteFile("A.TXT", CrLfLines(NumberedLines(20)));
  WriteFile("B.TXT", CrLfLines({"other"}));
  ASSERT_EQ(OpenToPrint("A.TXT", 5), 0);
  for (int page = 1; page <= 3; ++page) LoadPage(page);
  LinePrint.PendingLine = "  ";
  RunFlags.PrintToEnd = 1;

  ASSERT_EQ(OpenToPrint("B.TXT", 300), 0);  // out of range, as from a damaged settings file
  EXPECT_EQ(RunFlags.AbortFlag, 0);
  EXPECT_EQ(RunFlags.PrintToEnd, 0);
  EXPECT_EQ(LinePrint.PendingLine, "");
  EXPECT_EQ(TextReader.KnownPages, 0);
  EXPECT_EQ(TextReader.CurrentPage, 0);
  EXPECT_EQ(TextReader.LinesPerPage, 250);
  EXPECT_EQ(PageText(1), (std::vector<std::string>{"other", " ", B}));
}

TEST_F(OpeningTest, GivingUpOnTheNotReadyPrinterStillOpensTheFile) {
  StartMachine("<Esc>");
  scripted::SetPrinterStatus(0, 0xB0);  // out of paper
  WriteFile("T.TXT", "text");
  ASSERT_EQ(OpenToPrint("T.TXT"), 0);
  EXPECT_EQ(RunFlags.AbortFlag, 1);
  EXPECT_NE(TextReader.TextFile, platform::dos::kNoHandle);
  EXPECT_EQ(PageText(1), (std::vector<std::string>{"text", B}));
  CloseTextFile();
  EXPECT_EQ(TextReader.TextFile, platform::dos::kNoHandle);
}

}  // namespace
}  // namespace reader_test
