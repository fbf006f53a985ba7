#include "platform/console/terminal_colours.h"

#include <array>

namespace platform::console {
namespace {

// DOS colour -> ANSI colour, for the eight base colours.
constexpr std::array<int, 8> kAnsiOfDos = {
    0,  // black
    4,  // blue
    2,  // green
    6,  // cyan
    1,  // red
    5,  // magenta
    3,  // brown (ANSI yellow)
    7,  // light grey (ANSI white)
};

constexpr std::uint8_t kBlinkBit = 0x80;
constexpr std::uint8_t kIntensityBit = 0x08;

int Foreground(std::uint8_t attribute) {
  return attribute & 0x0F;
}
int Background(std::uint8_t attribute) {
  return (attribute >> 4) & 0x07;
}

}  // namespace

int AnsiColour(int dos_colour) {
  return kAnsiOfDos[dos_colour & 7] + ((dos_colour & kIntensityBit) != 0 ? 8 : 0);
}

CellStyle StyleOfAttribute(std::uint8_t attribute, ColourDepth depth) {
  CellStyle style;
  style.blink = (attribute & kBlinkBit) != 0;
  const int foreground = Foreground(attribute);
  const int background = Background(attribute);
  if (depth == ColourDepth::kNone) {
    // As a monochrome display shows them: a dark cell or a light (reverse)
    // one, bright and underlined text on a dark one.
    style.foreground = 7;
    style.background = 0;
    style.reverse = background != 0;
    style.blank = (foreground & 7) == background;
    style.bold = !style.blank && (attribute & kIntensityBit) != 0;
    style.underline = !style.reverse && (foreground & 7) == 1;
    return style;
  }
  style.background = AnsiColour(background);
  if (depth == ColourDepth::kSixteen) {
    style.foreground = AnsiColour(foreground);
  } else {
    style.foreground = AnsiColour(foreground & 7);
    style.bold = (foreground & kIntensityBit) != 0;
  }
  style.blank = foreground == background;
  return style;
}

bool CursorVisibleOn(std::uint8_t attribute) {
  return Foreground(attribute) != Background(attribute);
}

}  // namespace platform::console
