#include "platform/program_state.h"
#include "platform/video.h"
#include "screen/screen.h"
#include "settings/print_settings.h"

ScreenState Screen;

namespace {

const platform::StateReset kReset{ResetScreenState};

// Bits 4-5 of the equipment byte: the initial video mode; both set is 80x25
// monochrome.
constexpr std::uint8_t kInitialModeBits = 0x30;

}  // namespace

void ResetScreenState() {
  Screen = ScreenState{};
}

void ScreenInit() {
  Screen.VideoMemory = platform::VideoMemory();
  const bool monochrome = (platform::EquipmentByte() & kInitialModeBits) == kInitialModeBits;
  Screen.IsColour = monochrome ? 0 : 1;
  // Old colour adapters show snow when written outside the retrace; start-up
  // replaces this first guess with the user's saved setting.
  PrintSettings.SnowCheck = monochrome ? 0 : 1;
}
