// Console services: cursor, window clear, bell and delays.
#pragma once

#include <cstdint>

namespace platform {

// Cursor position, 1-based column and row.
void SetCursor(int column, int row);
int CursorColumn();
int CursorRow();

// Clears the rectangle of columns left..right, rows top..bottom (1-based,
// inclusive) to blanks in the given attribute.
void ClearWindow(int left, int top, int right, int bottom, std::uint8_t attribute);

// Writes the bell character to the console.
void Bell();

// Waits the given number of milliseconds (the screen is shown first).
void Delay(int delay_ms);

}  // namespace platform
