#include "platform/video.h"

#include "platform/console/console_state.h"

namespace platform {

using console::Console;

std::uint8_t* VideoMemory() {
  return Console.video.data();
}

std::uint8_t EquipmentByte() {
  return Console.equipment;
}

std::uint8_t ReadVideoStatusPort() {
  // Bit 0 (display enable) follows the retrace too, as on a real adapter.
  Console.retrace = !Console.retrace;
  return Console.retrace ? 0x09 : 0x00;
}

}  // namespace platform
