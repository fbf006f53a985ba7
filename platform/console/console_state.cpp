/*
 * Holds the single console state and the rules that turn a delivered key into the one the program
 * reads.
 */
#include "platform/console/console_state.h"

#include "platform/console/key_layout.h"

namespace platform::console {

ConsoleState Console;

void ResetConsole(bool monochrome) {
  // The assignment below replaces the whole state, so the pointer is saved and put back.
  FrontEnd* const front_end = Console.front_end;
  Console = ConsoleState{};
  Console.front_end = front_end;
  Console.equipment = monochrome ? kEquipmentMono : kEquipmentColour;
}

void InstallFrontEnd(FrontEnd* front_end) {
  Console.front_end = front_end;
}

BiosKey ApplyLockStates(BiosKey key, std::uint8_t status_417, std::uint8_t status_418) {
  if (key.extended()) return key;
  // Layout goes before case: E5h becomes '[', which Caps Lock leaves alone, while swapping first
  // would give 95h and then '{'.
  if ((status_418 & kRussianLayoutBit) == 0) {
    if (const auto latin = LatinOfSameKey(key.character)) key.character = *latin;
  }
  if ((status_417 & kCapsLockBit) != 0) key.character = SwapLetterCase(key.character);
  return key;
}

}  // namespace platform::console
