/*
 * Cursor and window calls work directly on the shared Console state, while the bell, delays and
 * notices are handed to the installed front end and do nothing when there is none.
 */
#include <algorithm>

#include "platform/console.h"
#include "platform/console/console_state.h"

namespace platform {

using console::Console;

void SetCursor(int column, int row) {
  Console.cursor_column = std::clamp(column, 1, kScreenColumns);
  Console.cursor_row = std::clamp(row, 1, kScreenRows);
}

int CursorColumn() {
  return Console.cursor_column;
}
int CursorRow() {
  return Console.cursor_row;
}

void ClearWindow(int left, int top, int right, int bottom, std::uint8_t attribute) {
  // Clipping keeps the offsets inside video memory. A window wholly off the screen ends with left
  // above right, or top above bottom, and writes nothing.
  left = std::max(left, 1);
  top = std::max(top, 1);
  right = std::min(right, kScreenColumns);
  bottom = std::min(bottom, kScreenRows);
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      // Each cell is two bytes, character then attribute: with 80 columns, column 3 of row 2
      // starts at 160 + 4 = 164.
      const int offset = (row - 1) * kScreenColumns * 2 + (column - 1) * 2;
      Console.video[offset] = ' ';
      Console.video[offset + 1] = attribute;
    }
  }
}

void Bell() {
  if (Console.front_end != nullptr) Console.front_end->Bell();
}

void Delay(int delay_ms) {
  if (Console.front_end == nullptr) return;
  Console.front_end->Refresh();
  Console.front_end->Delay(std::max(delay_ms, 0));
}

bool HasScreen() {
  return Console.front_end == nullptr || Console.front_end->HasScreen();
}

void Notice(const std::string& line) {
  if (Console.front_end != nullptr) Console.front_end->Notice(line);
}

}  // namespace platform
