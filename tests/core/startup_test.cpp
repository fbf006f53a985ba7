/*
 * Checks what start-up leaves in the program's global state and how the end of work undoes a run.
 * The fixture builds a scripted machine with a temporary drive C, makes C:\work the current
 * directory and dirties several globals, so that a value start-up forgets to set shows up. StartUp
 * then has to record that directory, because EndOfWork later returns to it. Tests that end the
 * program do so inside scripted::Run, which hands back the exit code and leaves the screen to be
 * inspected.
 */
#include "core/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/dos.h"
#include "platform/machine.h"
#include "platform/scripted.h"
#include "printer/composer.h"
#include "screen/screen.h"
#include "settings/print_settings.h"
#include "settings/run_flags.h"

namespace {

namespace fs = std::filesystem;
namespace scripted = platform::scripted;
namespace dos = platform::dos;

class StartUpTest : public ::testing::Test {
 protected:
  // Runs once from SetUp with no keys; a test that needs a key script or a monochrome adapter
  // calls it again, which mounts a new temporary drive and dirties the globals anew.
  void Start(const std::string& keys = "", bool monochrome = false) {
    scripted::Start(keys, monochrome);
    drive_ = scripted::MountTempDrive('C');
    // Made through the host path, then entered below as C:\work, so it has to exist before
    // ChangeDirectory.
    fs::create_directories(drive_ + "/work/sub");
    platform::SetProgramPath("C:\\VERSTAK.EXE");
    ASSERT_EQ(dos::ChangeDirectory("C:\\work"), 0);
    // Leftovers of an earlier run that start-up must clear.
    PrintSettings.Font = 4;
    PrintSettings.PageNumberOffset = 9;
    RunFlags.AbortFlag = 1;
    RunFlags.PrintToEnd = 1;
    DeviceTable[2].ChosenFile = "OLD.TXT";
    DeviceTable[2].ListRow = 7;
    LastTextMode = 3;
    Screen.PaletteDepth = 2;
  }
  void SetUp() override { Start(); }
  std::string drive_;
};

TEST_F(StartUpTest, WithoutSettingsFileEverythingStartsAtItsDefault) {
  StartUp();
  EXPECT_EQ(PrintSettings.Font, 2);
  EXPECT_EQ(PrintSettings.FontVariant, 1);
  EXPECT_EQ(PrintSettings.LineInterval, 1.4);
  EXPECT_EQ(PrintSettings.LinesPerSheet, 63);
  EXPECT_EQ(PrintSettings.LeftMargin, 0);
  EXPECT_EQ(PrintSettings.PageNumbering, 1);
  EXPECT_EQ(PrintSettings.PageNumberOffset, 0);
  EXPECT_EQ(PrintSettings.CurrentDevice, 1);
  EXPECT_EQ(PrintSettings.PrinterPort, 0);
  EXPECT_EQ(PrintSettings.PrinterType, 1);
  EXPECT_EQ(PrintSettings.ControlChar, '\\');
  EXPECT_EQ(PrintSettings.SnowCheck, 0);  // though the adapter is a colour one
  EXPECT_EQ(PrintSettings.MarginText, "");
  // The advice for font 2 at interval 1.4 agrees with the default of 63 lines per sheet checked
  // above; a change to one default needs a look at the others.
  EXPECT_EQ(LinesAdviceFor(2, 1.4), 63);
  EXPECT_EQ(RunFlags.AbortFlag, 0);
  EXPECT_EQ(RunFlags.PrintToEnd, 0);
  EXPECT_EQ(LastTextMode, 255);
  EXPECT_EQ(Screen.PaletteDepth, 0);
  EXPECT_EQ(StartDirectory, "C:\\work");
  const char* drives[] = {"C:", "A:", "B:", "?:"};
  // Entries count from 1 and the array from 0, so entry 1 pairs with "C:" and entry 4 with "?:".
  // Entry 2 is the one the fixture dirtied with a file name and list row 7.
  for (int entry = 1; entry <= 4; ++entry) {
    const DeviceEntry& device = DeviceTable[static_cast<std::size_t>(entry)];
    EXPECT_EQ(device.Drive, drives[entry - 1]);
    EXPECT_EQ(device.ListColumn, 1);
    EXPECT_EQ(device.ListRow, 1);
    EXPECT_EQ(device.ListTop, 1);
    EXPECT_EQ(device.ChosenFile, "");
  }
}

TEST_F(StartUpTest, PalettesGetTheRunsChanges) {
  StartUp();
  EXPECT_EQ(Screen.IsColour, 1);
  EXPECT_EQ(Screen.ColourPalette[15], 0x60);
  EXPECT_EQ(Screen.ColourPalette[14], 0x07);
  // The monochrome palette is checked although this run has a colour adapter: start-up adjusts
  // both palettes whichever one is in use. 0x70 is inverse video, 0x07 normal.
  for (const std::size_t entry : {6u, 9u, 10u, 15u}) EXPECT_EQ(Screen.MonoPalette[entry], 0x70);
  EXPECT_EQ(Screen.MonoPalette[5], 0x70);
  EXPECT_EQ(Screen.MonoPalette[11], 0x07);
  // The adapter kind is read at start-up, so the machine is started again as monochrome and
  // StartUp repeated.
  Start("", true);
  StartUp();
  EXPECT_EQ(Screen.IsColour, 0);
}

// The values expected here differ from the defaults in the first test and from the fixture's
// leftovers, so they can only come from the file.
TEST_F(StartUpTest, SettingsFileDecidesAndMarginTextFollowsIt) {
  const unsigned char record[32] = {
      6,  0x87, 0xAE, 0xE0, 0xA2, 0xA8, 0xAA, 0,    0, 0, 0, 1, 1,
      0,  0,    '@',  3,    0,    2,    0,    0x82, 0, 0, 0, 0, 0,  // interval 2.0
      40, 0,    12,   0,    2,    0};
  // The file goes in the root, beside the program path the fixture sets, not in the current
  // directory C:\work. The stream is a temporary, closed at the end of this statement, so the
  // bytes are on disk before StartUp reads them.
  std::ofstream(drive_ + "/Verstak.ini", std::ios::binary)
      .write(reinterpret_cast<const char*>(record), sizeof record);
  StartUp();
  EXPECT_EQ(PrintSettings.SnowCheck, 1);
  EXPECT_EQ(PrintSettings.PrinterPort, 1);
  EXPECT_EQ(PrintSettings.PrinterType, 0);
  EXPECT_EQ(PrintSettings.ControlChar, '@');
  EXPECT_EQ(PrintSettings.Font, 3);
  EXPECT_EQ(PrintSettings.FontVariant, 2);
  EXPECT_EQ(PrintSettings.LineInterval, 2.0);
  EXPECT_EQ(PrintSettings.LinesPerSheet, 40);
  EXPECT_EQ(PrintSettings.LeftMargin, 12);
  EXPECT_EQ(PrintSettings.PageNumbering, 2);
  // Twelve blanks for the left margin of 12: the text has to be built after the file is read, or
  // it would still match the default margin of 0.
  EXPECT_EQ(PrintSettings.MarginText, std::string(12, ' '));
}

TEST_F(StartUpTest, EndOfWorkGoesBackToTheStartDirectory) {
  const int code = scripted::Run([] {
    StartUp();
    // Fills the screen, so that the blank rows and 0x07 attributes checked below prove it was
    // cleared.
    WriteText(1, 1, 80, 25, "menu", 5);
    dos::ChangeDirectory("C:\\work\\sub");
    EndOfWork();
  });
  EXPECT_EQ(code, 0);
  std::string current;
  dos::GetCurrentDirectory(0, current);
  EXPECT_EQ(current, "C:\\work");
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(scripted::ScreenRow(row), std::string(80, ' '));
    for (int column = 1; column <= 80; ++column) {
      // ASSERT stops at the first wrong cell instead of reporting up to 2000 of them.
      ASSERT_EQ(scripted::AttributeAt(column, row), 0x07) << column << "," << row;
    }
  }
  EXPECT_EQ(scripted::CursorColumn(), 1);
  EXPECT_EQ(scripted::CursorRow(), 1);
}

TEST_F(StartUpTest, EndOfWorkFailsWhenTheStartDirectoryIsGone) {
  const std::string work = drive_ + "/work";
  const int code = scripted::Run([&] {
    StartUp();
    // Steps out of the directory before it is deleted; the path that StartUp recorded then leads
    // nowhere.
    dos::ChangeDirectory("C:\\");
    fs::remove_all(work);
    EndOfWork();
  });
  EXPECT_EQ(code, 3);  // path not found
}

TEST_F(StartUpTest, WholeProgramEndsFromTheMainMenu) {
  // SetUp started the machine without keys, so it is started again with the two that pick the menu
  // item ending the program.
  Start("<Left><Enter>");
  EXPECT_EQ(scripted::Run([] { RunProgram(); }), 0);
  EXPECT_EQ(scripted::ScreenRow(1), std::string(80, ' '));
  EXPECT_EQ(scripted::AttributeAt(40, 12), 0x07);
}

}  // namespace
