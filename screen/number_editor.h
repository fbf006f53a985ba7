/*
 * Edits a number in place on one screen row and tells how the field was left.
 */
#pragma once

#include <string>

#include "screen/edit_exit.h"
#include "screen/screen.h"

void EditNumber(int x, int y, int width, std::string& text, EditExit& exit_code,
                ColourIndex text_colour, ColourIndex cursor_colour,
                ColourIndex insert_cursor_colour, int decimals);
