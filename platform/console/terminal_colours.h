// DOS text attributes on a terminal: the colours, intensity, blink, and how
// a monochrome adapter's attributes look without colours.
#pragma once

#include <cstdint>

namespace platform::console {

enum class ColourDepth {
  kNone,     // no colours: monochrome attributes (normal, bright, reverse, underline)
  kEight,    // 8 colours: bright foregrounds as bold
  kSixteen,  // 16 colours: bright foregrounds as colours 8..15
};

// How one cell looks. Colours are terminal (ANSI) colour numbers.
struct CellStyle {
  int foreground = 7;
  int background = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool underline = false;
  bool blank = false;  // the character cannot be seen (foreground = background)
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// The terminal colour of a DOS colour 0..15 (DOS counts blue, green, cyan,
// red, magenta, brown, grey; ANSI red, green, yellow, blue, magenta, cyan).
int AnsiColour(int dos_colour);

CellStyle StyleOfAttribute(std::uint8_t attribute, ColourDepth depth);

// The colour pairs a depth uses, pair 0 among them: one for each foreground
// (8 colours, or 16 with the bright ones) on each of the 8 backgrounds, 64
// or 128. Grey on black is pair 0, which the terminal's colour pairs count
// and curses paints as grey on black: so 8 colours fit the 64 pairs of the
// Linux console, xterm, screen and rxvt.
int ColourPairsUsed(ColourDepth depth);

// The deepest rendering a terminal of `colours` colours and `pairs` colour
// pairs can show.
ColourDepth DepthOfTerminal(int colours, int pairs);

// The pair (0 .. ColourPairsUsed(depth) - 1) that shows a style's colours;
// 0 for kNone.
int ColourPairOf(const CellStyle& style, ColourDepth depth);

// The foreground and background of a pair, for setting the pairs up.
struct PairColours {
  int foreground;
  int background;
};
PairColours ColoursOfPair(int pair, ColourDepth depth);

// The cursor shows in a cell only when its foreground differs from its
// background: this is how the program hides it.
bool CursorVisibleOn(std::uint8_t attribute);

}  // namespace platform::console
