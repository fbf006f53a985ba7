#include "printer/printer_port.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/scripted.h"
#include "printer/composer.h"
#include "printer/composer_state.h"
#include "printer/font_byte.h"
#include "printer/printer_output.h"
#include "screen/screen.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"

namespace {

namespace scripted = platform::scripted;

class PrinterPortTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(""); }
  void Start(const std::string& keys, int port = 0) {
    scripted::Start(keys);
    ScreenInit();
    PrintSettings.Font = setting::kNoFont;
    PrintSettings.PrinterPort = static_cast<std::int16_t>(port);
  }
  static std::string Sent(int port = 0) {
    const std::vector<std::uint8_t>& bytes = scripted::PrinterBytes(port);
    return std::string(bytes.begin(), bytes.end());
  }
  // Rows 10..14, columns 21..58: where the not-ready box lies.
  static std::vector<std::string> BoxArea() {
    std::vector<std::string> rows;
    for (int row = 10; row <= 14; ++row) {
      std::string text;
      for (int column = 21; column <= 58; ++column)
        platform::AppendUtf8(text, platform::Cp866ToUnicode(scripted::CharAt(column, row)));
      rows.push_back(text);
    }
    return rows;
  }
  // Makes the port's next `status_reads` status reads report busy: a byte
  // is waiting that the printer has not taken yet. The byte's own delivery
  // and the status the BIOS call returns refuse two deliveries already.
  static void MakeBusy(int status_reads) {
    scripted::FailPrinterWrites(0, 2 + status_reads);
    SendPrinterByte('A');
  }
};

const std::vector<std::string> kNotReadyBox = {
    "╔════════════════════════════════════╗", "║     Принтер не готов к работе.     ║",
    "║  Подготовьте его и нажмите пробел. ║", "║      (Esc -  отказ от печати)      ║",
    "╚════════════════════════════════════╝",
};

TEST_F(PrinterPortTest, ReadyOnlyWhenNotBusySelectedAndWithoutErrors) {
  struct Case {
    std::uint8_t status;
    bool ready;
  };
  for (const Case& c : {Case{0x90, true}, Case{0xD0, true},  // acknowledge ignored
                        Case{0x96, true},                    // bits 1 and 2 ignored
                        Case{0x98, false},                   // I/O error
                        Case{0xB0, false},                   // out of paper
                        Case{0x91, false}}) {                // time-out
    SCOPED_TRACE(static_cast<int>(c.status));
    scripted::SetPrinterStatus(0, c.status);
    EXPECT_EQ(PrinterReady(), c.ready);
  }
  scripted::SetPrinterStatus(0, 0x90);
  MakeBusy(1);  // status 0x10 while the byte waits
  EXPECT_FALSE(PrinterReady());
  EXPECT_TRUE(PrinterReady());
  EXPECT_EQ(Sent(), "A");
}

TEST_F(PrinterPortTest, BytesGoToTheChosenPort) {
  Start("", 2);
  SendPrinterByte('x');
  EXPECT_EQ(Sent(2), "x");
  EXPECT_EQ(Sent(0), "");
}

TEST_F(PrinterPortTest, LoneFormFeedIsSentAtOnceOtherwiseItWaitsForTheLine) {
  PrintString("\f");
  EXPECT_EQ(Sent(), "\f");
  PrintString("abc");
  EXPECT_EQ(Sent(), "\f");  // text alone sends nothing
  PrintLine("");
  EXPECT_EQ(Sent(), "\fabc\r\n");

  scripted::ClearPrinterBytes(0);
  PrintString("  ");
  PrintString("\f");  // behind margin blanks it stays pending
  EXPECT_EQ(Sent(), "");
  PrintLine("next");
  EXPECT_EQ(Sent(), "  \fnext\r\n");
  EXPECT_EQ(LinePrint.PendingLine, "");
}

TEST_F(PrinterPortTest, RawLinesGoOutUnchangedAndCutAt255) {
  PrintLine("");
  EXPECT_EQ(Sent(), "\r\n");

  scripted::ClearPrinterBytes(0);
  const std::string controls = "\x1B@\\b\t\x0F";  // no printer control: sent as they are
  PrintLine(controls);
  EXPECT_EQ(Sent(), controls + "\r\n");

  scripted::ClearPrinterBytes(0);
  PrintString(std::string(199, ' '));
  PrintLine(std::string(255, 'z'));
  EXPECT_EQ(Sent(), std::string(199, ' ') + std::string(56, 'z') + "\r\n");
}

TEST_F(PrinterPortTest, ComposedLinesTakeThePendingMargin) {
  // In a mode with printer control the whole pending line, margin included,
  // goes through the command parser and the composer.
  PrintSettings.Font = 2;
  PrintSettings.PrinterType = 0;
  const auto fresh_composer = [] {
    ResetComposer();
    LastTextMode = 255;
    DeriveMenuFontBytes();
  };
  fresh_composer();
  std::string expected_stream;
  PrinterOutput.ByteSink = [&](std::uint8_t byte) {
    expected_stream.push_back(static_cast<char>(byte));
  };
  std::string line = "   text";
  ParseCommands(line);
  ComposeLine(line);
  ResetPrinterOutput();
  fresh_composer();

  PrintString("   ");
  PrintLine("text");
  EXPECT_FALSE(expected_stream.empty());
  EXPECT_EQ(Sent(), expected_stream);
  EXPECT_EQ(LinePrint.PendingLine, "");
}

TEST_F(PrinterPortTest, WaitShowsTheBoxUntilTheUserGivesUp) {
  Start("");
  scripted::SetPrinterStatus(0, 0xB0);
  EXPECT_EQ(scripted::Run([] { WaitPrinterReady(); }), scripted::kScriptExhausted);
  EXPECT_EQ(BoxArea(), kNotReadyBox);
  EXPECT_EQ(scripted::AttributeAt(21, 10), AttributeOf(10));

  // Any key but Esc retries, an extended key too (its scan code counts);
  // Esc gives up and the screen comes back.
  Start("<Space><Idle><F1><Idle><Esc>");
  scripted::SetPrinterStatus(0, 0xB0);
  RunFlags.PrintToEnd = 1;
  EXPECT_EQ(scripted::Run([] { WaitPrinterReady(); }), 0);
  EXPECT_EQ(RunFlags.AbortFlag, 1);
  EXPECT_EQ(RunFlags.PrintToEnd, 0);
  EXPECT_EQ(scripted::ScreenRow(11), std::string(80, ' '));
}

TEST_F(PrinterPortTest, WaitReturnsOnceThePrinterIsReady) {
  Start("<Space>");
  MakeBusy(1);
  EXPECT_EQ(scripted::Run([] {
              WaitPrinterReady();
              EXPECT_FALSE(platform::KeyPressed());  // the box took the key
            }),
            0);
  EXPECT_EQ(RunFlags.AbortFlag, 0);
  EXPECT_EQ(Sent(), "A");

  Start("");  // ready at once: no box, no key
  EXPECT_EQ(scripted::Run([] { WaitPrinterReady(); }), 0);
}

TEST_F(PrinterPortTest, FailedDeviceWriteIsRepeatedOnceWhole) {
  Start("<Space>");
  ASSERT_EQ(platform::dos::Create("LPT1", PrinterPort.PrinterDevice), 0);
  // The first piece is taken, but the printer holds it back: the second
  // piece's write fails until the printer has it.
  scripted::FailPrinterWrites(0, 2);
  EXPECT_EQ(scripted::Run([] {
              WriteDevice("\x1B@");
              WriteDevice("\x1B%\x01");
            }),
            0);
  EXPECT_EQ(RunFlags.AbortFlag, 0);
  EXPECT_EQ(Sent(), "\x1B@\x1B%\x01");  // nothing lost, nothing doubled
  platform::dos::Close(PrinterPort.PrinterDevice);
}

TEST_F(PrinterPortTest, GivingUpADeviceWriteWritesNothingMore) {
  Start("<Esc>");
  ASSERT_EQ(platform::dos::Create("LPT1", PrinterPort.PrinterDevice), 0);
  scripted::SetPrinterStatus(0, 0xB0);
  RunFlags.PrintToEnd = 1;
  EXPECT_EQ(scripted::Run([] { WriteDevice("\x1B@"); }), 0);
  EXPECT_EQ(RunFlags.AbortFlag, 1);
  EXPECT_EQ(RunFlags.PrintToEnd, 0);
  scripted::SetPrinterStatus(0, 0x90);
  EXPECT_EQ(Sent(), "");
  platform::dos::Close(PrinterPort.PrinterDevice);
}

}  // namespace
