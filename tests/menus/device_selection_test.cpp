#include "menus/device_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "dialogs/help_topics.h"
#include "menus/main_menu.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/scripted.h"
#include "settings/file_name.h"
#include "settings/print_settings.h"
#include "tests/support/menu_fixture.h"

namespace {

constexpr std::uint8_t kPlain = 0x70;
constexpr std::uint8_t kCursor = 0x2F;
constexpr std::uint8_t kMessage = 0x4F;
constexpr std::uint8_t kChosen = 0x7C;
constexpr std::uint8_t kUnderTest = 0x7E;

class DeviceSelectionTest : public MenuTest {
 protected:
  // The main menu with the files chosen before on each device; the keys
  // begin on "Выбор файла", "<Up><Enter>" opens the device row.
  int RunMenu() {
    return Run([] {
      DeviceTable[1].ChosenFile = "c.txt";
      DeviceTable[2].ChosenFile = "a.txt";
      DeviceTable[4] = {"D:", 2, 3, 16, "d.txt"};
      MainMenuOfTheCycle();
    });
  }
  static bool HelpShown(int topic_number) {
    const HelpTopic* topic = FindHelpTopic(topic_number);
    if (topic == nullptr || topic->body.empty()) return false;
    const auto rows = scripted::ScreenRows();
    return std::any_of(rows.begin(), rows.end(), [&](const std::string& row) {
      return row.find(topic->body[0]) != std::string::npos;
    });
  }
};

TEST_F(DeviceSelectionTest, MovingWrapsAndShowsEachDevicesFile) {
  struct Case {
    const char* keys;
    int device;
    const char* file;
  };
  const Case cases[] = {
      {"<Left>", 4, "d.txt"},
      {"<Left><Right>", 1, "c.txt"},
      {"<Right>", 2, "a.txt"},
      {"<Right><Right>", 3, ""},
      {"<Right><Right><Right><Right>", 1, "c.txt"},
      {"<Home><End><PgUp><Up>", 1, "c.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Start(std::string("<Up><Enter>") + c.keys);
    ASSERT_EQ(RunMenu(), scripted::kScriptExhausted);
    EXPECT_EQ(PrintSettings.CurrentDevice, c.device);
    std::string file = c.file;
    file.resize(28, ' ');
    EXPECT_EQ(Cells(8, 53, 28), file);
    const int column = 59 + 4 * (c.device - 1);
    EXPECT_EQ(Attr(column, 5), kCursor);
    for (int other = 59; other <= 71; other += 4) {
      if (other != column) {
        EXPECT_EQ(Attr(other, 5), kPlain) << other;
      }
    }
  }
}

TEST_F(DeviceSelectionTest, FreeDeviceTakesALetterInEitherCase) {
  // Caps Lock is forced on: "e" arrives as "E", Shift+E as "e", which is
  // taken as well (a terminal cannot tell Shift from Caps Lock); a Cyrillic
  // letter comes as the Latin letter of its key.
  for (const char* keys : {"e", "E", "у", "У"}) {
    SCOPED_TRACE(keys);
    Start(std::string("<Up><Enter><Left>") + keys);
    ASSERT_EQ(RunMenu(), scripted::kScriptExhausted);
    EXPECT_EQ(DeviceTable[4].Drive, "E:");
    EXPECT_EQ(Cells(5, 71, 2), "E:");
  }
}

TEST_F(DeviceSelectionTest, FreeDeviceKeepsItsFileForTheSameLetter) {
  // The same letter again, in either case, keeps the entry's file.
  Start("<Up><Enter><Left>dDd");
  ASSERT_EQ(RunMenu(), scripted::kScriptExhausted);
  EXPECT_EQ(DeviceTable[4].Drive, "D:");
  EXPECT_EQ(DeviceTable[4].ChosenFile, "d.txt");
  EXPECT_EQ(DeviceTable[4].ListTop, 16);
  EXPECT_EQ(Cells(5, 71, 2), "D:");
  EXPECT_EQ(Attr(71, 5), kCursor);

  // A different letter forgets the file and the list position; accepting
  // the device makes its drive current and the lock states come back.
  Start("<Up><Enter><Left>dDde<Enter>");
  scripted::MountTempDrive('E');
  std::uint8_t status_after = 0;
  ASSERT_EQ(Run([&] {
              DeviceTable[4] = {"D:", 2, 3, 16, "d.txt"};
              platform::KeyboardStatus417() = 0x20;  // Num Lock
              MainMenuOfTheCycle();
            }),
            scripted::kScriptExhausted);
  status_after = platform::KeyboardStatus417();
  EXPECT_EQ(status_after, 0x20);
  EXPECT_EQ(DeviceTable[4].Drive, "E:");
  EXPECT_EQ(DeviceTable[4].ChosenFile, "");
  EXPECT_EQ(DeviceTable[4].ListColumn, 1);
  EXPECT_EQ(DeviceTable[4].ListRow, 1);
  EXPECT_EQ(DeviceTable[4].ListTop, 1);
  EXPECT_EQ(PrintSettings.CurrentDevice, 4);
  EXPECT_EQ(platform::dos::CurrentDrive(), 'E');
  EXPECT_EQ(FileName, "");
  EXPECT_EQ(Attr(71, 5), kChosen);
  EXPECT_EQ(Attr(37, 8), kCursor);  // on to "Выбор файла"
}

TEST_F(DeviceSelectionTest, LettersOnTheFixedDevicesAndAFreePlaceWithoutLetterDoNothing) {
  Start("<Up><Enter>qz7<Left><Enter><Down>");
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  EXPECT_EQ(DeviceTable[4].Drive, "?:");
  EXPECT_EQ(DeviceTable[1].Drive, "C:");
  EXPECT_EQ(Attr(71, 5), kCursor);
  EXPECT_EQ(scripted::BellCount(), 0);
}

TEST_F(DeviceSelectionTest, MissingDisketteGivesTheSecondMessage) {
  // A: is removable and its folder is gone: no diskette.
  Start("<Up><Enter><Right><Enter>");
  std::filesystem::remove_all(scripted::MountTempDrive('A', true));
  const std::uint64_t resets = platform::dos::DiskResetCalls();
  const std::uint64_t reads = platform::dos::SectorReadCalls();
  ASSERT_EQ(RunMenu(), scripted::kScriptExhausted);
  EXPECT_EQ(platform::dos::DiskResetCalls() - resets, 3u);  // three attempts, each a reset
  EXPECT_EQ(platform::dos::SectorReadCalls() - reads, 3u);  // and a read
  EXPECT_EQ(Cells(6, 59, 20), " Вы забыли поставить");
  EXPECT_EQ(Cells(7, 59, 20), "      дискету...    ");
  EXPECT_EQ(Cells(8, 59, 20), "   Нажмите пробел.  ");
  EXPECT_EQ(Attr(59, 6), kMessage);
  EXPECT_EQ(Attr(63, 5), kUnderTest);
  EXPECT_EQ(scripted::BellCount(), 1);
  ASSERT_FALSE(scripted::Delays().empty());
  EXPECT_EQ(scripted::Delays().back(), 1000);

  // Any key takes the message away; the row stays open on the same device
  // and the file name's first row is blank.
  Start("<Up><Enter><Right><Enter>x");
  std::filesystem::remove_all(scripted::MountTempDrive('A', true));
  ASSERT_EQ(RunMenu(), scripted::kScriptExhausted);
  EXPECT_EQ(Cells(6, 59, 20), std::string(20, ' '));
  EXPECT_EQ(Attr(59, 6), kPlain);
  EXPECT_EQ(Cells(8, 53, 26), std::string(26, ' '));
  EXPECT_EQ(PrintSettings.CurrentDevice, 2);
  EXPECT_EQ(Attr(63, 5), kCursor);
  EXPECT_EQ(DeviceTable[2].ChosenFile, "a.txt");
}

TEST_F(DeviceSelectionTest, LetterWithoutDriveGivesTheFirstMessage) {
  Start("<Up><Enter><Left>q<Enter>");
  ASSERT_EQ(RunMenu(), scripted::kScriptExhausted);
  EXPECT_EQ(Cells(6, 59, 20), " Такого устройства  ");
  EXPECT_EQ(Cells(7, 59, 20), " у Вас нет...       ");
  EXPECT_EQ(Cells(8, 59, 20), "   Нажмите пробел.  ");
  EXPECT_EQ(scripted::BellCount(), 1);
}

TEST_F(DeviceSelectionTest, LoadedRemovableDrivesAreAccepted) {
  for (const char letter : {'A', 'F'}) {
    SCOPED_TRACE(letter);
    // F: is typed on the free place; A: is the second device.
    Start(letter == 'A' ? "<Up><Enter><Right><Enter>" : "<Up><Enter><Left>f<Enter>");
    scripted::MountTempDrive(letter, true);
    ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
    EXPECT_EQ(scripted::BellCount(), 0);
    EXPECT_EQ(platform::dos::CurrentDrive(), letter);
    EXPECT_EQ(Attr(37, 8), kCursor);
  }
  // A removable F: without its folder is read through BIOS drive 5 and fails.
  Start("<Up><Enter><Left>f<Enter>");
  std::filesystem::remove_all(scripted::MountTempDrive('F', true));
  ASSERT_EQ(Run(MainMenuOfTheCycle), scripted::kScriptExhausted);
  EXPECT_EQ(Cells(6, 59, 20), " Вы забыли поставить");
}

TEST_F(DeviceSelectionTest, DownAcceptsLikeEnterAndDownFromTheItemActivates) {
  Start("<Up><Enter><Down>");
  ASSERT_EQ(RunMenu(), scripted::kScriptExhausted);
  EXPECT_EQ(Attr(37, 8), kCursor);
  EXPECT_EQ(FileName, "c.txt");

  Start("<Up><Down>");
  ASSERT_EQ(RunMenu(), scripted::kScriptExhausted);
  EXPECT_EQ(Attr(37, 8), kCursor);
  EXPECT_EQ(Attr(59, 5), kChosen);
  EXPECT_EQ(FileName, "c.txt");
}

TEST_F(DeviceSelectionTest, HelpTopicsOfTheRow) {
  Start("<Up><Enter><F1>");
  ASSERT_EQ(RunMenu(), scripted::kScriptExhausted);
  EXPECT_TRUE(HelpShown(32));
  Start("<Up><Enter><Left><F1>");
  ASSERT_EQ(RunMenu(), scripted::kScriptExhausted);
  EXPECT_TRUE(HelpShown(31));
}

TEST_F(DeviceSelectionTest, MonochromeCursorSitsOnTheDevice) {
  Start("<Up><Enter><Right><Right>", true);
  ASSERT_EQ(RunMenu(), scripted::kScriptExhausted);
  EXPECT_EQ(scripted::CursorColumn(), 67);
  EXPECT_EQ(scripted::CursorRow(), 5);
}

}  // namespace
