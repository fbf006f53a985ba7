/*
 * Gives the program its keys one byte at a time. An extended key takes two reads, a zero and then
 * its scan code, which waits in Console between them; every read and test therefore looks there
 * before asking the front end.
 */
#include "platform/keyboard.h"

#include <stdexcept>

#include "platform/console/console_state.h"
#include "platform/ports/port_state.h"

namespace platform {

using console::Console;

std::uint8_t ReadKey() {
  if (Console.pending_scan) {
    const std::uint8_t scan = *Console.pending_scan;
    Console.pending_scan.reset();
    return scan;
  }
  if (Console.front_end == nullptr) throw std::logic_error("ReadKey: the machine has no console");
  Console.front_end->Refresh();
  // Lock states are applied when the key is read, so a change to the status bytes also affects
  // keys already queued.
  const BiosKey key = console::ApplyLockStates(Console.front_end->WaitKey(), Console.status_417,
                                               Console.status_418);
  if (key.extended()) Console.pending_scan = key.scan;
  return key.character;
}

BiosKey ReadBiosKey() {
  const std::uint8_t character = ReadKey();
  if (character != 0) return BiosKey::Char(character);
  // After an extended key's zero byte the scan code is pending, so this ReadKey does not wait.
  return BiosKey::Extended(KeyPressed() ? ReadKey() : 0);
}

bool KeyPressed() {
  if (Console.pending_scan) return true;
  if (Console.front_end == nullptr) return false;
  Console.front_end->Refresh();
  return Console.front_end->KeyWaiting();
}

bool WaitKeyOrPrinterFailure(int printer) {
  // A half-read extended key counts as a waiting key, and the printer is then not asked about.
  if (Console.pending_scan) return true;
  if (Console.front_end == nullptr) throw std::logic_error("ReadKey: the machine has no console");
  Console.front_end->Refresh();
  return Console.front_end->WaitKeyUnless([printer] { return ports::TakeUntoldFailure(printer); });
}

// The caller gets a reference, so writing through it changes how the next key is translated.
std::uint8_t& KeyboardStatus417() {
  return Console.status_417;
}
std::uint8_t& KeyboardStatus418() {
  return Console.status_418;
}

}  // namespace platform
