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

constexpr int kBackgrounds = 8;

constexpr std::uint8_t kBlinkBit = 0x80;
constexpr std::uint8_t kIntensityBit = 0x08;

int Foreground(std::uint8_t attribute) {
  return attribute & 0x0F;
}
int Background(std::uint8_t attribute) {
  return (attribute >> 4) & 0x07;
}

int ForegroundsOf(ColourDepth depth) {
  switch (depth) {
    case ColourDepth::kNone:
      return 0;
    case ColourDepth::kEight:
      return 8;
    case ColourDepth::kSixteen:
      return 16;
  }
  return 0;
}

// Pair 0 is grey on black; the pair that grey on black would have in the
// order foreground * 8 + background is black on black's.
constexpr int kGreyOnBlack = 7 * kBackgrounds + 0;

int SwapPairZero(int order) {
  if (order == kGreyOnBlack) return 0;
  if (order == 0) return kGreyOnBlack;
  return order;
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

int ColourPairsUsed(ColourDepth depth) {
  return ForegroundsOf(depth) * kBackgrounds;
}

ColourDepth DepthOfTerminal(int colours, int pairs) {
  for (const ColourDepth depth : {ColourDepth::kSixteen, ColourDepth::kEight}) {
    if (colours >= ForegroundsOf(depth) && pairs >= ColourPairsUsed(depth)) return depth;
  }
  return ColourDepth::kNone;
}

int ColourPairOf(const CellStyle& style, ColourDepth depth) {
  if (depth == ColourDepth::kNone) return 0;
  return SwapPairZero(style.foreground % ForegroundsOf(depth) * kBackgrounds +
                      style.background % kBackgrounds);
}

PairColours ColoursOfPair(int pair, ColourDepth depth) {
  const int order = SwapPairZero(pair) % ColourPairsUsed(depth);
  return {order / kBackgrounds, order % kBackgrounds};
}

bool CursorVisibleOn(std::uint8_t attribute) {
  return Foreground(attribute) != Background(attribute);
}

}  // namespace platform::console
