/*
 * Clears a rectangle, frames it where there is room, and parks the cursor. The coordinates give
 * the inside of the window, and the frame lies one cell outside it. DrawWindow looks its colour up
 * in the palette and leaves the attribute in Screen.TextAttribute, which ClearScreen later clears
 * with.
 */
#include "screen/window.h"

#include <algorithm>
#include <string>

#include "platform/console.h"
#include "platform/video.h"
#include "screen/video_cells.h"

namespace {

// Frame characters in code page 866.
constexpr char kHorizontal = '\xCD';   // ═
constexpr char kVertical = '\xBA';     // ║
constexpr char kTopLeft = '\xC9';      // ╔
constexpr char kTopRight = '\xBB';     // ╗
constexpr char kBottomLeft = '\xC8';   // ╚
constexpr char kBottomRight = '\xBC';  // ╝

const std::string kHorizontalLine(80, kHorizontal);
// Cut to length by WriteText. A frame that fits is at most 78 cells wide and 23 high inside, so
// both lines are long enough.
const std::string kVerticalLine(26, kVertical);

// Clears the part of the rectangle that lies on the screen.
void ClearOnScreen(int left, int top, int right, int bottom, std::uint8_t attribute) {
  left = std::max(left, 1);
  top = std::max(top, 1);
  right = std::min(right, platform::kScreenColumns);
  bottom = std::min(bottom, platform::kScreenRows);
  if (left > right || top > bottom) return;
  platform::ClearWindow(left, top, right, bottom, attribute);
}

void DrawFrame(int x, int y, int width, int height, ColourIndex colour, const std::string& title) {
  // A title longer than the inside is cut, which keeps both fill lengths below from going
  // negative.
  const std::string shown = title.substr(0, static_cast<std::size_t>(width));
  const int title_length = static_cast<int>(shown.size());
  // An odd spare cell goes to the right: width 10 and a title of 5 give 2 cells left and 3 right.
  const int left = (width - title_length) / 2;
  const int right = width - title_length - left;
  const std::string top = kTopLeft + kHorizontalLine.substr(0, static_cast<std::size_t>(left)) +
                          shown + kHorizontalLine.substr(0, static_cast<std::size_t>(right)) +
                          kTopRight;
  WriteText(x - 1, y - 1, width + 2, 1, top, colour);
  WriteText(x - 1, y, 1, height, kVerticalLine, colour);
  WriteText(x + width, y, 1, height, kVerticalLine, colour);
  const std::string bottom =
      kBottomLeft + kHorizontalLine.substr(0, static_cast<std::size_t>(width)) + kBottomRight;
  WriteText(x - 1, y + height, width + 2, 1, bottom, colour);
}

}  // namespace

void DrawWindow(int x, int y, int width, int height, ColourIndex colour, const std::string& title) {
  const std::uint8_t attribute = AttributeOf(colour);
  // Set before the size check, so a window without cells still changes the attribute ClearScreen
  // uses.
  Screen.TextAttribute = attribute;
  if (width >= 1 && height >= 1) {
    ClearOnScreen(x, y, x + width - 1, y + height - 1, attribute);
    // The frame takes columns x - 1 and x + width, so x = 2 with width 78 just fits in columns 1
    // to 80. Otherwise the window is cleared but gets no frame.
    const bool frame_fits = x > 1 && y > 1 && x + width <= platform::kScreenColumns &&
                            y + height <= platform::kScreenRows;
    if (frame_fits) DrawFrame(x, y, width, height, colour, title);
  }
  // The cursor is never switched off: it is parked on cell (1, 1), whose
  // foreground is made equal to its background (the blink bit becomes the
  // intensity bit), so neither the cursor nor the character there shows.
  platform::SetCursor(1, 1);
  // Read after the drawing, which may have repainted this cell. 0x1F becomes 0x10 | 0x01 = 0x11.
  const std::uint8_t corner = screen_detail::Video()[1];
  PaintAreaRaw(1, 1, 1, 1, static_cast<std::uint8_t>((corner & 0x70) | (corner >> 4)));
}

void ClearScreen() {
  platform::ClearWindow(1, 1, platform::kScreenColumns, platform::kScreenRows,
                        Screen.TextAttribute);
  platform::SetCursor(1, 1);
}
