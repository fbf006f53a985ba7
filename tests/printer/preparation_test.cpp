#include "printer/preparation.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/machine.h"
#include "platform/scripted.h"
#include "printer/composer.h"
#include "printer/printer_output.h"
#include "printer/printer_port.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"
#include "tests/support/printer_output_fixture.h"
#include "tests/support/test_printer.h"

namespace {

class PreparationTest : public PrinterOutputTest {
 protected:
  void SetUp() override {
    PrinterOutputTest::SetUp();
    PrinterOutput.ByteSink = nullptr;  // everything goes to the machine's port
    PrintSettings.PrinterType = 0;
    PrintSettings.Font = 2;
    // A recognisable fast font: code c, column k holds (c + k) & 0xFF.
    for (int code = 0; code < 256; ++code) {
      for (int k = 1; k <= 12; ++k) {
        Glyphs()[static_cast<std::size_t>(code * 12 + k - 1)] =
            static_cast<std::uint8_t>(k == 12 ? 0xEE : code + k);
      }
    }
    SetFast('A', {0x02, 0x1C, 0x22, 0x48, 0x80, 0x08, 0x80, 0x48, 0x22, 0x1C, 0x02});
  }

  // Starts the machine with the keys and a printer that runs out of paper
  // at one status reading, and prepares the printer.
  // A fresh machine under the print settings and glyphs the test set up.
  void StartMachine(const std::string& keys) {
    const PrintSettingsState settings = PrintSettings;
    platform::scripted::Start(keys);
    PrintSettings = settings;
    PrinterOutput.GlyphBlock = Glyphs().data();
  }

  int Prepare(const std::string& keys, int paper_out_reading) {
    StartMachine(keys);
    printer.paper_out_reading = paper_out_reading;
    printer.readings =
        0;  // the status is read once for the wait and once before every device write
    platform::BindPrinterPort(0, std::make_unique<TestSink>(printer));
    LastTextMode = 7;
    return platform::scripted::Run([] { PreparePrinter(); });
  }

  TestPrinter printer;
  std::vector<std::uint8_t>& taken = printer.received;
};

TEST_F(PreparationTest, EpsonGetsResetDownloadAndSelect) {
  ASSERT_EQ(Prepare("", 0), 0);
  ASSERT_EQ(taken.size(), 2709u);
  // Every piece and every byte its own write: the wait, then 2,691 writes.
  EXPECT_EQ(printer.readings, 1 + 2691);
  const Bytes reset = {
      ESC, '@',                 // initialise
      ESC, '8',                 // ignore the paper-out sensor
      ESC, '6',                 // codes 128 to 159 printable
      ESC, ':', NUL, NUL, NUL,  // copy the printer's characters to the download area
      NUL,                      // one more NUL
  };
  const Bytes define = {ESC, '&', NUL, 32, 255};  // codes 32 to 255 follow
  EXPECT_EQ(Bytes(taken.begin(), taken.begin() + 12), reset);
  EXPECT_EQ(Bytes(taken.begin() + 12, taken.begin() + 17), define);
  const std::size_t a_at = 17 + (65 - 32) * 12;
  const Bytes capital_a = {
      139,                                                               // upper pins, columns 0-11
      0x02, 0x1C, 0x22, 0x48, 0x80, 0x08, 0x80, 0x48, 0x22, 0x1C, 0x02,  // A's 11 columns
  };
  EXPECT_EQ(Bytes(taken.begin() + a_at, taken.begin() + a_at + 12), capital_a);
  for (int code = 32; code <= 255; ++code) {
    const std::size_t at = 17 + static_cast<std::size_t>(code - 32) * 12;
    ASSERT_EQ(taken[at], 139) << code;
    if (code != 'A') {
      for (int k = 1; k <= 11; ++k) {
        ASSERT_EQ(taken[at + k], static_cast<std::uint8_t>(code + k)) << code << "/" << k;
      }
    }
  }
  const Bytes select = {ESC, '%', 1, NUL};  // print with the downloaded characters
  EXPECT_EQ(Bytes(taken.end() - 4, taken.end()), select);
  EXPECT_EQ(LastTextMode, 255);
  EXPECT_EQ(RunFlags.AbortFlag, 0);
  EXPECT_EQ(PrinterPort.PrinterDevice, platform::dos::kNoHandle);
}

TEST_F(PreparationTest, GraphicPrinterAndNoFontOnlyWaitForThePrinter) {
  PrintSettings.PrinterType = 1;
  ASSERT_EQ(Prepare("", 0), 0);
  EXPECT_TRUE(taken.empty());
  EXPECT_EQ(LastTextMode, 7);

  taken.clear();
  PrintSettings.PrinterType = 0;
  PrintSettings.Font = setting::kNoFont;
  ASSERT_EQ(Prepare("", 0), 0);
  EXPECT_TRUE(taken.empty());
}

TEST_F(PreparationTest, GiveUpAtTheFirstDeviceWrite) {
  // Ready for the wait, out of paper at the first write; Esc in the box.
  ASSERT_EQ(Prepare("<Esc>", 2), 0);
  EXPECT_TRUE(taken.empty());
  EXPECT_EQ(RunFlags.AbortFlag, 1);
  EXPECT_EQ(RunFlags.PrintToEnd, 0);
  EXPECT_EQ(PrinterPort.PrinterDevice, platform::dos::kNoHandle);
}

TEST_F(PreparationTest, GiveUpWhileWaitingSendsNothing) {
  ASSERT_EQ(Prepare("<Esc>", 1), 0);
  EXPECT_TRUE(taken.empty());
  EXPECT_EQ(RunFlags.AbortFlag, 1);
}

TEST_F(PreparationTest, RetryGoesOnWhereTheDownloadStopped) {
  // Out of paper at the write of A's fifth column; a key retries that write.
  const int reading = 1 + 2 + (65 - 32) * 12 + 1 + 5;
  ASSERT_EQ(Prepare(" ", reading), 0);
  ASSERT_EQ(taken.size(), 2709u);
  const std::size_t a_at = 17 + (65 - 32) * 12;
  EXPECT_EQ(Bytes(taken.begin() + a_at, taken.begin() + a_at + 12),
            (Bytes{139, 0x02, 0x1C, 0x22, 0x48, 0x80, 0x08, 0x80, 0x48, 0x22, 0x1C, 0x02}));
  EXPECT_EQ(RunFlags.AbortFlag, 0);
}

TEST_F(PreparationTest, ManyPreparationsDoNotUseUpFileHandles) {
  StartMachine("");
  platform::BindPrinterPort(0, std::make_unique<TestSink>(printer));
  const int result = platform::scripted::Run([] {
    for (int i = 0; i < 100; ++i) PreparePrinter();
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(taken.size(), 100u * 2709u);
}

}  // namespace
