// The machine's console: video memory, cursor, keyboard status bytes, and the
// front end that shows the screen and delivers keys (terminal or script).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/bios_key.h"
#include "platform/video.h"

namespace platform::console {

// Equipment byte values: bits 4-5 = 10b for 80x25 colour, 11b for monochrome.
inline constexpr std::uint8_t kEquipmentColour = 0x20;
inline constexpr std::uint8_t kEquipmentMono = 0x30;

// 0:417h bit 6 is Caps Lock.
inline constexpr std::uint8_t kCapsLockBit = 0x40;
// 0:418h bit 2 carries the keyboard driver's Russian layout state: set, typed
// Cyrillic letters arrive as themselves; clear, as the Latin letter of the
// same key. (On a PC this bit means "SysReq held", which no key here sends.)
inline constexpr std::uint8_t kRussianLayoutBit = 0x04;

// Where the console's screen and keys come from. The lifetime of the front
// end exceeds the time it is installed.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Shows what changed in video memory and the cursor.
  virtual void Refresh() = 0;
  // Waits for the next key as the keyboard delivers it (before the lock
  // states are applied).
  virtual BiosKey WaitKey() = 0;
  virtual bool KeyWaiting() = 0;
  // Waits as WaitKey does until a key is waiting, without taking it (true),
  // or until `stop`, asked whenever the printer ports have been looked
  // after, says so (false). A console whose keys never come says true.
  virtual bool WaitKeyUnless(const std::function<bool()>& stop) {
    (void)stop;
    return true;
  }
  virtual void Bell() = 0;
  // Waits; the screen has been refreshed already.
  virtual void Delay(int delay_ms) = 0;
  // False for a console whose screen nobody sees; Notice then tells the
  // person at the console in one line.
  virtual bool HasScreen() { return true; }
  virtual void Notice(const std::string& line) { (void)line; }
};

// The screen of a freshly booted PC: blanks in light grey on black.
constexpr std::array<std::uint8_t, kVideoBytes> BlankScreen() {
  std::array<std::uint8_t, kVideoBytes> video{};
  for (int cell = 0; cell < kVideoBytes; cell += 2) {
    video[cell] = ' ';
    video[cell + 1] = 0x07;
  }
  return video;
}

struct ConsoleState {
  std::array<std::uint8_t, kVideoBytes> video = BlankScreen();
  std::uint8_t equipment = kEquipmentColour;
  bool retrace = false;  // bit 3 of the status port, toggled by every read
  int cursor_column = 1;
  int cursor_row = 1;
  std::uint8_t status_417 = 0;
  std::uint8_t status_418 = kRussianLayoutBit;
  // Scan code of an extended key whose zero byte has been read.
  std::optional<std::uint8_t> pending_scan;
  FrontEnd* front_end = nullptr;  // nullptr: no screen, no keys
};

extern ConsoleState Console;

// Blank screen, cursor at (1, 1), keyboard states as at boot;
// the front end stays installed.
void ResetConsole(bool monochrome);
void InstallFrontEnd(FrontEnd* front_end);

// Applies the keyboard status bytes to a key the keyboard delivered: with the
// Russian layout off, a Cyrillic letter becomes the character of the same key
// on the Latin layout; with Caps Lock on, a letter changes case.
BiosKey ApplyLockStates(BiosKey key, std::uint8_t status_417, std::uint8_t status_418);

}  // namespace platform::console
