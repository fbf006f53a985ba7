// The device row on row 5 of the main menu and the checks of a drive.
#include "menus/device_selection.h"

#include <cstdint>
#include <string>

#include "dialogs/help.h"
#include "menus/menu_key.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "screen/screen.h"
#include "settings/file_name.h"
#include "settings/print_settings.h"

namespace {

constexpr int kFirstDeviceColumn = 59;  // "C:"; each further device 4 columns on
constexpr int kDeviceRow = 5;
constexpr int kFreeDevice = 4;
constexpr int kDeviceCount = 4;

// Menu palette entries.
constexpr ColourIndex kPlain = 5;
constexpr ColourIndex kCursor = 9;
constexpr ColourIndex kMessage = 10;
constexpr ColourIndex kCurrent = 14;
constexpr ColourIndex kUnderTest = 15;

constexpr int kHelpFreeDevice = 31;
constexpr int kHelpDeviceRow = 32;

// Caps Lock on, every other lock, shift and layout state off.
constexpr std::uint8_t kForcedStatus417 = 0x40;
constexpr std::uint8_t kForcedStatus418 = 0x00;

constexpr int kReadAttempts = 3;
constexpr int kMessageDelay_ms = 1000;

int DeviceColumn(int device) {
  return kFirstDeviceColumn + 4 * (device - 1);
}

DeviceEntry& CurrentEntry() {
  return DeviceTable[PrintSettings.CurrentDevice];
}

void ShowChosenFileOfCurrentEntry() {
  WriteText(53, 8, 28, 2, CurrentEntry().ChosenFile, kCurrent);
}

// 58 characters that break into three lines of 20.
void ShowDeviceMessage(const char* text_utf8) {
  WriteText(59, 6, 20, 3, platform::Utf8ToCp866(text_utf8), kMessage);
  platform::Bell();
  platform::Delay(kMessageDelay_ms);
  platform::ReadBiosKey();
  WriteText(59, 6, 20, 3, "", kPlain);
  // The message covered part of the file name; it goes with it.
  WriteText(53, 8, 26, 1, "", kCurrent);
}

void TypeFreeDriveLetter(std::uint8_t letter) {
  const std::string drive = {static_cast<char>(letter), ':'};
  WriteText(DeviceColumn(kFreeDevice), kDeviceRow, 2, 1, drive, kCursor);
  DeviceEntry& entry = DeviceTable[kFreeDevice];
  if (entry.Drive != drive) {
    // Another drive: its file and list position mean nothing there.
    entry.ListColumn = 1;
    entry.ListRow = 1;
    entry.ListTop = 1;
    entry.ChosenFile.clear();
  }
  entry.Drive = drive;
}

}  // namespace

void ShowNoSuchDeviceMessage() {
  ShowDeviceMessage(" Такого устройства   у Вас нет...          Нажмите пробел.");
}

void ShowNoDisketteMessage() {
  ShowDeviceMessage(" Вы забыли поставить      дискету...       Нажмите пробел.");
}

char ReadDeviceKey() {
  std::uint8_t& status417 = platform::KeyboardStatus417();
  std::uint8_t& status418 = platform::KeyboardStatus418();
  const std::uint8_t saved417 = status417;
  const std::uint8_t saved418 = status418;
  char result = 0;
  while (result == 0) {
    // Forced before every key, so that a letter arrives as a capital Latin
    // letter whatever case and layout the user has set.
    status417 = kForcedStatus417;
    status418 = kForcedStatus418;
    const platform::BiosKey key = platform::ReadBiosKey();
    if (key.character == platform::kEnter) {
      result = kMenuEnter;
    } else if (!key.extended()) {
      // Either case: a terminal cannot tell Shift from Caps Lock, and the
      // help promises that case does not matter here.
      const std::uint8_t letter =
          key.character >= 'a' && key.character <= 'z' ? key.character - 'a' + 'A' : key.character;
      if (PrintSettings.CurrentDevice == kFreeDevice && letter >= 'A' && letter <= 'Z') {
        TypeFreeDriveLetter(letter);
      }
    } else {
      const std::uint8_t scan = key.scan;
      if (scan == platform::kScanF1) {
        if (PrintSettings.CurrentDevice == kFreeDevice) {
          ShowHelp(kHelpFreeDevice);
        } else {
          result = kMenuHelp;
        }
      } else {
        result = KeypadMenuKey(scan);
      }
    }
  }
  status417 = saved417;
  status418 = saved418;
  return result;
}

bool CheckDrive(int drive_number) {
  const int answer = platform::dos::RemovableMediaQuery(drive_number);
  // 0 removable, 1 fixed (also "function not supported"), anything else: no
  // such drive.
  if (answer > 1) {
    ShowNoSuchDeviceMessage();
    return false;
  }
  const bool floppy_letter = drive_number == 1 || drive_number == 2;
  if (floppy_letter || answer == 0) {
    const int bios_drive = drive_number - 1;
    bool loaded = false;
    for (int attempt = 0; attempt < kReadAttempts && !loaded; ++attempt) {
      platform::dos::ResetDisk(bios_drive);
      loaded = platform::dos::ReadSector(bios_drive) == 0;
    }
    if (!loaded) {
      ShowNoDisketteMessage();
      return false;
    }
  }
  return true;
}

void DeviceRow() {
  for (;;) {
    const int device = PrintSettings.CurrentDevice;
    PaintArea(kFirstDeviceColumn, kDeviceRow, 18, 1, kPlain);
    PaintArea(DeviceColumn(device), kDeviceRow, 2, 1, kCursor);
    if (Screen.IsColour == 0) platform::SetCursor(DeviceColumn(device), kDeviceRow);
    const char key = ReadDeviceKey();
    if (key == kMenuHelp) {
      ShowHelp(kHelpDeviceRow);
      continue;
    }
    if (key == kMenuEnter || key == kMenuDown) {
      const std::string& drive = CurrentEntry().Drive;
      if (device == kFreeDevice && drive == "?:") continue;  // no letter typed yet
      PaintArea(kFirstDeviceColumn, kDeviceRow, 14, 1, kPlain);
      PaintArea(DeviceColumn(device), kDeviceRow, 2, 1, kUnderTest);
      const unsigned char letter = drive.empty() ? 0 : static_cast<unsigned char>(drive[0]);
      if (letter >= 'A' && letter <= 'Z' && CheckDrive(letter - 'A' + 1)) return;
      continue;
    }
    if (key == kMenuLeft) {
      PrintSettings.CurrentDevice = device == 1 ? kDeviceCount : device - 1;
    } else if (key == kMenuRight) {
      PrintSettings.CurrentDevice = device == kDeviceCount ? 1 : device + 1;
    }
    ShowChosenFileOfCurrentEntry();
  }
}

bool ActivateDevice() {
  FileName = CurrentEntry().ChosenFile;
  WriteText(53, 8, 28, 2, FileName, kCurrent);
  PaintArea(DeviceColumn(PrintSettings.CurrentDevice), kDeviceRow, 2, 1, kCurrent);
  const std::string& drive = CurrentEntry().Drive;
  const char letter = drive.empty() ? '?' : drive[0];
  if (platform::dos::SelectDrive(letter) != 0) {
    ShowNoSuchDeviceMessage();
    return false;
  }
  return true;
}
