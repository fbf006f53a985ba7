#include <algorithm>

#include "screen/screen.h"

std::uint8_t AttributeOf(ColourIndex colour) {
  const std::size_t index = std::min<std::size_t>(colour, 15);
  return Screen.IsColour ? Screen.ColourPalette[index] : Screen.MonoPalette[index];
}

// Pushes beyond the tenth are counted but not stored, so that every pop still
// pairs with its push and the outer ten levels get their colours back.
void PushColours() {
  ++Screen.PaletteDepth;
  if (Screen.PaletteDepth > kPaletteStackSlots) return;
  auto& slot = Screen.PaletteStack[static_cast<std::size_t>(Screen.PaletteDepth)];
  std::copy(Screen.ColourPalette.begin(), Screen.ColourPalette.end(), slot.begin());
  std::copy(Screen.MonoPalette.begin(), Screen.MonoPalette.end(), slot.begin() + 16);
}

void PopColours() {
  if (Screen.PaletteDepth <= 0) return;
  if (Screen.PaletteDepth <= kPaletteStackSlots) {
    const auto& slot = Screen.PaletteStack[static_cast<std::size_t>(Screen.PaletteDepth)];
    std::copy(slot.begin(), slot.begin() + 16, Screen.ColourPalette.begin());
    std::copy(slot.begin() + 16, slot.end(), Screen.MonoPalette.begin());
  }
  --Screen.PaletteDepth;
}
