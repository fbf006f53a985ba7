// The scripted machine as the whole-program tests use it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/console.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/program.h"
#include "platform/scripted.h"
#include "platform/video.h"

namespace platform::scripted {
namespace {

// Writes a cell straight into video memory, past the console services. Columns and rows count from
// 1, a row takes 160 bytes and a cell two: (80, 25) lies at 24 * 160 + 79 * 2 = 3998, the last
// cell of the 4000-byte page.
void Put(int column, int row, std::uint8_t character, std::uint8_t attribute) {
  std::uint8_t* cell = VideoMemory() + (row - 1) * 160 + (column - 1) * 2;
  cell[0] = character;
  cell[1] = attribute;
}

TEST(ConsoleScripted, ProgramGetsTheScriptedKeys) {
  Start("a<F1><Alt+D>");
  std::vector<int> read;
  const int result = scripted::Run([&] {
    // Three keys take five reads: one for "a" and two each for F1 and Alt+D.
    for (int i = 0; i < 5; ++i) read.push_back(ReadKey());
    // The number given to Exit comes back as the result of Run.
    Exit(3);
  });
  EXPECT_EQ(result, 3);
  EXPECT_EQ(read, (std::vector<int>{'a', 0, 0x3B, 0, 0x20}));
}

TEST(ConsoleScripted, ReadingPastTheScriptEndsTheRun) {
  Start("x");
  int reads = 0;
  const int result = scripted::Run([&] {
    for (;;) {
      ReadKey();
      // Counts only the reads that return. The second ReadKey finds no key and leaves the endless
      // loop by ending the run, so the count stays at 1.
      ++reads;
    }
  });
  EXPECT_EQ(result, kScriptExhausted);
  EXPECT_EQ(reads, 1);
}

TEST(ConsoleScripted, NormalReturnIsExitCodeZero) {
  Start();
  EXPECT_EQ(scripted::Run([] {}), 0);
}

// An idle mark hides the next key from KeyPressed but not from ReadKey. Polling twice does not
// wear the mark out; the blocking read passes over it and takes "b".
TEST(ConsoleScripted, KeyPressedFollowsTheScriptAndItsIdleMarks) {
  Start("a<Idle>b");
  std::vector<bool> pressed;
  scripted::Run([&] {
    pressed.push_back(KeyPressed());  // a
    ReadKey();
    pressed.push_back(KeyPressed());  // the typist is idle
    pressed.push_back(KeyPressed());
    EXPECT_EQ(ReadKey(), 'b');        // but the key comes when waited for
    pressed.push_back(KeyPressed());  // used up
  });
  EXPECT_EQ(pressed, (std::vector<bool>{true, false, false, false}));
}

TEST(ConsoleScripted, EndlessPollForAKeyEndsTheRun) {
  Start("");
  const int result = scripted::Run([] {
    // The body is empty, so the run can end only from within KeyPressed, which has to give up
    // after polling in vain.
    while (!KeyPressed()) {
    }
  });
  EXPECT_EQ(result, kScriptExhausted);
}

TEST(ConsoleScripted, AddKeysAppendsToTheScript) {
  Start("a");
  AddKeys("<Enter>");
  std::vector<int> read;
  EXPECT_EQ(scripted::Run([&] {
              // This loop has no exit of its own; running out of keys ends it, after the appended
              // Enter has been read.
              for (;;) read.push_back(ReadKey());
            }),
            kScriptExhausted);
  EXPECT_EQ(read, (std::vector<int>{'a', 13}));
}

TEST(ConsoleScripted, ForcedCapsLockAndLatinLayoutApplyToScriptedKeys) {
  Start("вВd");
  std::vector<int> read;
  scripted::Run([&] {
    // Scripted keys pass through the same translation as typed ones. With the Latin layout and
    // Caps Lock, в becomes "d" and then "D", В becomes "D" and then "d", and the Latin "d" becomes
    // "D".
    KeyboardStatus417() = 0x40;
    KeyboardStatus418() = 0;
    for (int i = 0; i < 3; ++i) read.push_back(ReadKey());
  });
  EXPECT_EQ(read, (std::vector<int>{'D', 'd', 'D'}));
}

TEST(ConsoleScripted, DelaysAndBellsAreRecordedWithoutWaiting) {
  Start();
  scripted::Run([] {
    Delay(1000);
    Bell();
    Delay(4000);
    Bell();
    Delay(500);
  });
  // The delays add up to 5.5 seconds of program time, kept in the order of the calls.
  EXPECT_EQ(Delays(), (std::vector<int>{1000, 4000, 500}));
  EXPECT_EQ(BellCount(), 2);
  // A new Start clears both records, so one run's delays and bells do not leak into the next.
  Start();
  EXPECT_TRUE(Delays().empty());
  EXPECT_EQ(BellCount(), 0);
}

TEST(ConsoleScripted, ScreenSnapshotShowsCodePage866AsUtf8) {
  Start();
  EXPECT_EQ(ScreenRow(1), std::string(80, ' '));
  Put(1, 1, 0xC9, 0x1F);    // ╔
  Put(2, 1, 0xCD, 0x1F);    // ═
  Put(3, 1, 0x8F, 0x1E);    // П
  Put(4, 1, 0xE0, 0x1E);    // р
  Put(5, 1, 0x18, 0x1E);    // ↑
  Put(80, 25, 0xBC, 0x70);  // ╝
  // Six characters and 75 spaces make 80 columns. The UTF-8 string is longer than 80 bytes, so its
  // length does not tell the column.
  EXPECT_EQ(ScreenRow(1), "╔═Пр↑" + std::string(75, ' '));
  EXPECT_EQ(ScreenRows().back(), std::string(79, ' ') + "╝");
  EXPECT_EQ(CharAt(3, 1), 0x8F);
  EXPECT_EQ(AttributeAt(3, 1), 0x1E);
  EXPECT_EQ(AttributeAt(80, 25), 0x70);
  // The neighbour of the written corner keeps 0x07, the attribute of a fresh screen.
  EXPECT_EQ(AttributeAt(79, 25), 0x07);
}

TEST(ConsoleScripted, ConsoleServicesOnTheScreen) {
  Start();
  scripted::Run([] {
    // The window spans columns 2 to 4 of row 3, both ends included; columns 1 and 5 are checked
    // below to catch a window one cell too wide.
    ClearWindow(2, 3, 4, 3, 0x4F);
    SetCursor(7, 9);
  });
  EXPECT_EQ(AttributeAt(1, 3), 0x07);
  EXPECT_EQ(AttributeAt(2, 3), 0x4F);
  EXPECT_EQ(AttributeAt(4, 3), 0x4F);
  EXPECT_EQ(AttributeAt(5, 3), 0x07);
  EXPECT_EQ(CursorColumn(), 7);
  EXPECT_EQ(CursorRow(), 9);
}

TEST(ConsoleScripted, AdapterFromStart) {
  Start("", true);
  // With true both masked bits are set; with false at least one is clear, and the test leaves open
  // which.
  EXPECT_EQ(EquipmentByte() & 0x30, 0x30);
  Start("", false);
  EXPECT_NE(EquipmentByte() & 0x30, 0x30);
}

TEST(ConsoleScripted, RetraceBitToggles) {
  Start();
  // Two reads in a row must differ in this bit, so a program that waits for it to change gets out
  // of its loop. Which value comes first is not fixed.
  const bool first = (ReadVideoStatusPort() & 0x08) != 0;
  const bool second = (ReadVideoStatusPort() & 0x08) != 0;
  EXPECT_NE(first, second);
}

TEST(ConsoleScripted, PrinterBytesAreCapturedPerPort) {
  Start();
  scripted::Run([] {
    BiosPrintCharacter(0, 'A');
    BiosPrintCharacter(2, 0x1B);
    BiosPrintCharacter(2, '@');
  });
  EXPECT_EQ(PrinterBytes(0), (std::vector<std::uint8_t>{'A'}));
  EXPECT_TRUE(PrinterBytes(1).empty());
  EXPECT_EQ(PrinterBytes(2), (std::vector<std::uint8_t>{0x1B, '@'}));
  // Takes the port number, since the captured bytes are kept apart for ports 0 to 2.
  ClearPrinterBytes(2);
  EXPECT_TRUE(PrinterBytes(2).empty());
}

TEST(ConsoleScripted, PrinterStatusAndFailures) {
  Start();
  EXPECT_EQ(BiosPrinterStatus(0), 0x90);
  SetPrinterStatus(0, 0xB0);  // out of paper
  EXPECT_EQ(BiosPrinterStatus(0), 0xB0);
  SetPrinterStatus(0, 0xD0);  // acknowledge
  EXPECT_EQ(BiosPrinterStatus(0), 0xD0);
  SetPrinterStatus(0, 0x10);  // busy
  // The mask 0xB9 drops bits 1, 2 and 6, so an acknowledge does not count: 0xD0 & 0xB9 is 0x90,
  // the same as ready.
  EXPECT_EQ(BiosPrinterStatus(0) & 0xB9, 0x10);
  // Two deliveries fail: the one of the print call and the one of the status
  // it returns; the port keeps the byte and gives it at the next status read.
  FailPrinterWrites(1, 2);
  EXPECT_NE(BiosPrintCharacter(1, 'x') & 0xB9, 0x90);
  EXPECT_TRUE(PrinterBytes(1).empty());
  // This is the third delivery attempt, past the two set to fail, so the kept byte goes out and
  // the status is ready again.
  EXPECT_EQ(BiosPrinterStatus(1), 0x90);
  EXPECT_EQ(PrinterBytes(1), (std::vector<std::uint8_t>{'x'}));
}

TEST(ConsoleScripted, TempDrivesAreFreshAndGoAwayAtTheNextStart) {
  Start();
  const std::string folder = MountTempDrive('C');
  const std::string floppy = MountTempDrive('A', true);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  EXPECT_NE(folder, floppy);
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // opened through the drive.
  std::ofstream(folder + "/NOTE.TXT") << "x";
  // C was mounted first, and mounting the diskette drive afterwards leaves it current.
  EXPECT_EQ(dos::CurrentDrive(), 'C');
  dos::Handle handle = dos::kNoHandle;
  EXPECT_EQ(dos::Open("NOTE.TXT", handle), 0);
  dos::Close(handle);
  EXPECT_EQ(dos::RemovableMediaQuery(1), 0);  // A: removable
  // Start removes the host folders with their contents: C still holds NOTE.TXT here. A test must
  // not keep anything there beyond its next Start.
  Start();
  EXPECT_FALSE(std::filesystem::exists(folder));
  EXPECT_FALSE(std::filesystem::exists(floppy));
}

}  // namespace
}  // namespace platform::scripted
