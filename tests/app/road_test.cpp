// The road of one file through the whole program: the main menu, the file
// selection in a subdirectory, the print parameters, opening, printing a
// sheet and the end of work, with the bytes that reach the printer port.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/startup.h"
#include "platform/dos.h"
#include "platform/scripted.h"
#include "printer/font_byte.h"
#include "printer/printer_port.h"
#include "settings/print_settings.h"

namespace {

namespace scripted = platform::scripted;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t ESC = 27, NUL = 0, CR = 13, LF = 10, SP = 32;

// AdvancePaper(n): carriage return and n/216 inch, with its filler.
Bytes AdvancePaper(std::uint8_t n216) {
  const Bytes movement = {
      ESC, '3', NUL,   // line spacing 0
      CR,              //
      ESC, '3', n216,  // line spacing n/216 inch
      LF,              //
  };
  Bytes bytes;
  bytes.reserve(113);
  bytes.resize(15, NUL);  // filler
  for (const std::uint8_t byte : movement) bytes.push_back(byte);
  bytes.resize(bytes.size() + 90, NUL);  // filler
  return bytes;
}

const Bytes kReset = {
    ESC, '@',                 // initialise
    ESC, '8',                 // ignore the paper-out sensor
    ESC, '6',                 // codes 128..159 printable
    ESC, ':', NUL, NUL, NUL,  // copy the printer's characters to the download area
    NUL,                      //
};
const Bytes kDefine = {ESC, '&', NUL, 32, 255};  // definitions of codes 32..255 follow
const Bytes kSelectDownloaded = {ESC, '%', 1, NUL};
constexpr std::size_t kDownloadBytes = 224 * 12;  // attribute byte 139 and 11 columns each
constexpr std::size_t kPreparationBytes = 12 + 5 + kDownloadBytes + 4;  // 2709

const Bytes kGraphicLineStart = {
    ESC, '%', NUL, NUL,  // the printer's own character set
    ESC, '3', NUL, SP,   // first pass header
};

Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t count) {
  if (from >= bytes.size()) return {};
  count = std::min(count, bytes.size() - from);
  return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from),
               bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
}

class RoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scripted::Start("");
    drive_c_ = scripted::MountTempDrive('C');
    std::filesystem::create_directories(drive_c_ / "docs");
    std::ofstream(drive_c_ / "docs" / "letter.txt", std::ios::binary)
        << "Dear Anna,\r\nthe parcel is on its way.\r\n";
    std::ofstream(drive_c_ / "readme.txt", std::ios::binary) << "not this one\r\n";
  }

  // The bytes that PrintLine sends for the letter's first line with the
  // settings the road chooses, composed without the menus.
  static Bytes FirstLineComposedDirectly() {
    scripted::Start("");
    scripted::MountTempDrive('C');
    EXPECT_EQ(scripted::Run([] {
                StartUp();
                PrintSettings.PrinterType = 0;
                PrintSettings.Font = 4;
                PrintSettings.FontVariant = 6;
                PrintSettings.LineInterval = 2.3;
                DeriveMenuFontBytes();
                PrintString(PrintSettings.MarginText);
                PrintLine("Dear Anna,");
              }),
              0);
    return scripted::PrinterBytes(0);
  }

  std::filesystem::path drive_c_;
};

// From "Выбор файла": into "docs", choose letter.txt; "машинка", "плотный"
// double strike, interval 2.3; "Печать"; F10 prints the only sheet, Esc
// leaves the view; then "Конец работы".
constexpr const char* kChooseAndPrint =
    "<Enter><Enter><Down><Enter>"  // file selection: docs, "..", letter.txt
    "<Enter><Down><Down><Enter>"   // font list: "машинка"
    "<Down><Right><Enter>"         // style: "плотный", column 2
    "<Enter>2.3"                   // interval
    "<Left><Enter>"                // "Печать"
    "<F10><Idle><Esc>"             // print the sheet (no key waits meanwhile), back
    "<Left><Down><Enter>";         // "Конец работы"
// From "Выбор файла": the settings screen, printer type Epson FX.
constexpr const char* kChooseEpson = "<Up><Left><Down><Enter><Up><Enter><Esc>";

TEST_F(RoadTest, EpsonPrinterGetsThePreparationAndTheFirstLine) {
  scripted::AddKeys(std::string(kChooseEpson) + kChooseAndPrint);
  ASSERT_EQ(scripted::Run(RunProgram), 0);
  std::string directory;
  platform::dos::GetCurrentDirectory(0, directory);
  EXPECT_EQ(directory, "C:\\");
  EXPECT_EQ(FontBytes.MenuFontByte, 0x49);
  EXPECT_EQ(FontBytes.InterlineExtra, 46);
  EXPECT_EQ(scripted::AttributeAt(1, 1), 0x07);  // the screen is left light grey on black

  const Bytes stream = scripted::PrinterBytes(0);
  ASSERT_GT(stream.size(), kPreparationBytes);
  EXPECT_EQ(Slice(stream, 0, kReset.size()), kReset);
  EXPECT_EQ(Slice(stream, kReset.size(), kDefine.size()), kDefine);
  const std::size_t download = kReset.size() + kDefine.size();
  for (std::size_t code = 0; code < 224; ++code) {
    ASSERT_EQ(stream[download + 12 * code], 139) << "code " << code + 32;
  }
  EXPECT_EQ(Slice(stream, download + kDownloadBytes, kSelectDownloaded.size()), kSelectDownloaded);

  const Bytes advance = AdvancePaper(2);
  EXPECT_EQ(Slice(stream, kPreparationBytes, advance.size()), advance);
  const std::size_t line = kPreparationBytes + advance.size();
  EXPECT_EQ(Slice(stream, line, kGraphicLineStart.size()), kGraphicLineStart);

  const Bytes first_line = FirstLineComposedDirectly();
  ASSERT_FALSE(first_line.empty());
  EXPECT_EQ(Slice(stream, line, first_line.size()), first_line);
  // The second line follows; the only sheet ends without a form feed.
  EXPECT_GT(stream.size(), line + first_line.size());
  EXPECT_NE(stream.back(), 12);
}

TEST_F(RoadTest, DefaultGraphicPrinterGetsNoDownload) {
  scripted::AddKeys(kChooseAndPrint);
  ASSERT_EQ(scripted::Run(RunProgram), 0);
  EXPECT_EQ(PrintSettings.PrinterType, 1);
  const Bytes stream = scripted::PrinterBytes(0);
  const Bytes advance = AdvancePaper(2);
  EXPECT_EQ(Slice(stream, 0, advance.size()), advance);
  EXPECT_EQ(Slice(stream, advance.size(), kGraphicLineStart.size()), kGraphicLineStart);
}

TEST_F(RoadTest, StartWithoutSettingsFileAndEndOfWorkAtOnce) {
  // "Выбор файла" Left goes to "Печать", passed over without a file to
  // "Конец работы".
  scripted::AddKeys("<Left><Enter>");
  ASSERT_EQ(scripted::Run(RunProgram), 0);
  EXPECT_EQ(PrintSettings.Font, 2);
  EXPECT_EQ(PrintSettings.LinesPerSheet, 63);
  EXPECT_TRUE(scripted::PrinterBytes(0).empty());
  EXPECT_FALSE(std::filesystem::exists(drive_c_ / "Verstak.ini"));
}

TEST_F(RoadTest, LongFileNameIsOpenedNotRefused) {
  const std::string name = "a letter with a rather long name.txt";
  std::ofstream(drive_c_ / "docs" / name, std::ios::binary) << "Hello\r\n";
  // ".." then the long name sorts before letter.txt ("a" < "l").
  scripted::AddKeys("<Enter><Enter><Down><Enter><Left><Enter><F10><Idle><Esc><Left><Down><Enter>");
  ASSERT_EQ(scripted::Run(RunProgram), 0);
  EXPECT_EQ(DeviceTable[1].ChosenFile, name);
  EXPECT_FALSE(scripted::PrinterBytes(0).empty());
}

}  // namespace
