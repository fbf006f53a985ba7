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

// A front end's check sees the opened text before the printer is prepared:
// a refused text (and an empty one) sends the printer nothing; an accepted one
// gets the preparation the opening without a check sends.
TEST_F(OpeningTest, ACheckedTextIsLookedAtBeforeThePrinterIsPrepared) {
  PrintSettings.Font = 2;         // fast: an Epson FX is reset and gets the font
  PrintSettings.PrinterType = 0;  // Epson FX
  WriteFile("T.TXT", CrLfLines({"text"}));
  WriteFile("EMPTY.TXT", "");
  FileName = "T.TXT";
  ASSERT_EQ(scripted::Run([] { OpenTextToPrint(); }), 0);
  const std::string preparation = PrinterText();
  ASSERT_FALSE(preparation.empty());
  CloseTextFile();

  struct Case {
    const char* file;
    bool accept;
    bool printer_prepared;
  };
  for (const Case& c :
       {Case{"T.TXT", true, true}, Case{"T.TXT", false, false}, Case{"EMPTY.TXT", true, false}}) {
    SCOPED_TRACE(std::string(c.file) + (c.accept ? " accepted" : " refused"));
    scripted::ClearPrinterBytes(0);
    FileName = c.file;
    bool looked = false;
    bool held_open = false;
    ASSERT_EQ(scripted::Run([&] {
                OpenTextToPrint(TextSource::kFileName, [&] {
                  looked = true;
                  held_open = TextReader.TextFile != platform::dos::kNoHandle;
                  return c.accept;
                });
              }),
              0);
    EXPECT_EQ(looked, std::string(c.file) == "T.TXT");
    EXPECT_EQ(held_open, looked);
    EXPECT_EQ(PrinterText(), c.printer_prepared ? preparation : "");
    EXPECT_EQ(RunFlags.AbortFlag, c.printer_prepared ? 0 : 1);
    EXPECT_EQ(TextReader.TextFile != platform::dos::kNoHandle, c.printer_prepared);
    CloseTextFile();
  }
}

}  // namespace
}  // namespace reader_test
