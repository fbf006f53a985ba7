/*
 * Edits a string on the screen itself; a cancelled edit leaves the string unchanged.
 */
#pragma once

#include <string>

#include "screen/edit_exit.h"
#include "screen/screen.h"

void EditText(int x, int y, int width, int height, std::string& text, EditExit& exit_code,
              ColourIndex text_colour, ColourIndex cursor_colour, ColourIndex insert_cursor_colour);
