// Console services: cursor, window clear, bell and delays.
#pragma once

#include <cstdint>
#include <string>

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

// False on a console without a screen (the program prints from a shell or a
// print service): what the program would show in a box is then told in one
// line of text, in UTF-8, by Notice (on standard error). Notice does nothing
// on a console with a screen.
bool HasScreen();
void Notice(const std::string& line);

}  // namespace platform
